// A record the panel wrote, opened again: the chart over it gives the same figures as the
// panel's own chart over the same part of the session, the dose and the time in alarm too.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "history/chart_controller.h"
#include "history/record_load.h"
#include "panel/record.h"
#include "support/memory_record_file.h"
#include "support/panel_rig.h"
#include "support/stepping_wall_clock.h"

namespace pelmar {
namespace {

// A drawing area of a fixed size, always on screen.
class FixedSurface : public history::ChartSurface {
public:
    bool Showing() const override { return true; }
    bool Measure(int& width, int& height, history::ChartMetrics&) const override {
        width = 640;
        height = 320;
        return true;
    }
    void Repaint() override {}
    void Describe(const std::string&) override {}
};

// The gamma rate rising through the threshold and back, the alarm on above it.
StatusRecord Reading(int tick) {
    const double rate = 0.1 + 0.02 * (tick % 20);
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", rate);
    return StatusRecord::Full().Set('d', text).Set('h', rate > 0.3 ? "1" : "0");
}

TEST(RecordView, TheChartOfARecordGivesThePanelsFiguresForTheSameView) {
    PanelRig panel;
    SteppingWallClock wall;
    MemoryRecordFile file;
    panel.dlg.m_stream.SetWallClock(wall);
    panel.KeepRecord(file);
    ASSERT_TRUE(panel.Start());
    int tick = 0;
    // Started from the menu mid-session: the record holds what came before too.
    for (; tick < 150; ++tick) {
        panel.Serve(Reading(tick));
        ASSERT_TRUE(panel.Tick());
    }
    panel.dlg.OnRecordItem();
    ASSERT_TRUE(panel.dlg.IsRecording());
    for (; tick < 900; ++tick) {
        panel.Serve(Reading(tick));
        ASSERT_TRUE(panel.Tick());
    }

    history::MemoryRecordBytes bytes(file.text);
    history::LoadedRecord loaded = history::LoadRecord(bytes);
    ASSERT_NE(loaded.stream, nullptr) << loaded.message;
    EXPECT_EQ(loaded.message, "");
    EXPECT_EQ(loaded.samples, panel.dlg.m_stream.History().Size());

    FixedSurface surface;
    const history::FixedTimeZone utc(std::chrono::seconds(0));
    history::ChartController live(panel.dlg.m_stream, surface, utc);
    history::ChartController past(*loaded.stream, surface, utc);
    const auto figures = [](history::ChartController& chart) {
        chart.Relayout();
        return chart.Layout().figures;
    };
    const struct {
        const char* name;
        void (*move)(history::ChartController&);
    } views[] = {
        {"the last ten minutes", [](history::ChartController&) {}},
        {"the hour", [](history::ChartController& c) { c.SetSpan(history::ChartSpan::OneHour); }},
        {"zoomed in and panned back",
         [](history::ChartController& c) {
             c.SetSpan(history::ChartSpan::TenMinutes);
             c.ZoomAt(history::kZoomStepIn, 100);
             c.Key(history::ChartKey::PanEarlier);
             c.Key(history::ChartKey::PanEarlier);
         }},
    };
    live.Open();
    past.Open();
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        v.move(live);
        v.move(past);
        ASSERT_EQ(live.View(), past.View()) << "the same part of the time axis";
        const history::ChartFigures a = figures(live);
        const history::ChartFigures b = figures(past);
        ASSERT_GT(a.count, 0u);
        EXPECT_EQ(a.count, b.count);
        EXPECT_EQ(a.minimum, b.minimum);
        EXPECT_EQ(a.maximum, b.maximum);
        EXPECT_DOUBLE_EQ(a.mean, b.mean);
        ASSERT_TRUE(a.hasDose);
        EXPECT_TRUE(b.hasDose);
        EXPECT_DOUBLE_EQ(a.dose, b.dose);
        EXPECT_GT(a.inAlarm.count(), 0);
        EXPECT_EQ(a.inAlarm, b.inAlarm);
    }
    live.Detach();
    past.Detach();
}

}  // namespace
}  // namespace pelmar
