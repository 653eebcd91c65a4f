// The chart on Qt, offscreen: laying out and drawing a full day (86,400 samples) into an
// 800-pixel-wide chart, and what a tick costs with the chart window open and closed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <functional>
#include <memory>

#include "history/chart_layout.h"
#include "history/time_zone.h"
#include "panel/cpelmar_dlg.h"
#include "panel/panel_menu.h"
#include "panel/sound_player.h"
#include "platform/qt/qt_chart_painter.h"
#include "platform/qt/qt_chart_window.h"
#include "platform/qt/qt_panel_window.h"
#include "res/control_ids.h"
#include "support/fake_drives.h"
#include "support/status_record_text.h"

namespace {

using pelmar::history::ChartSpan;
using pelmar::history::Sample;
using pelmar::history::SampleHistory;

class NoSound : public pelmar::SoundPlayer {
public:
    void PlayWave(const unsigned char*, std::size_t) override {}
};

// A day at one poll a second up to `end`: counting noise, an alarm hour, a mode change, a
// gap.
void FillADay(const std::function<void(const Sample&)>& append,
              std::chrono::system_clock::time_point end =
                  std::chrono::system_clock::time_point(std::chrono::seconds(1'700'086'430))) {
    const auto start = end - std::chrono::seconds(86'430);
    unsigned noise = 12345;
    for (int i = 0; i < 86'400; ++i) {
        noise = noise * 1103515245u + 12345u;
        Sample s;
        s.time = start + std::chrono::seconds(i + (i > 50'000 ? 30 : 0));
        s.mode = i > 80'000 && i < 80'600 ? 2 : 1;
        s.value =
            0.12 + static_cast<double>(noise >> 16 & 0xff) / 2000 + (i / 3600 == 12 ? 0.5 : 0);
        s.threshold = 0.3;
        s.alarm = s.value > s.threshold;
        append(s);
    }
}

const SampleHistory& ADay() {
    static const SampleHistory history = [] {
        SampleHistory h;
        FillADay([&h](const Sample& s) { h.Append(s); });
        return h;
    }();
    return history;
}

// The layout alone, in the core.
void BM_LayOutADayInto800Pixels(benchmark::State& state) {
    const pelmar::history::FixedTimeZone zone(std::chrono::hours(3));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            pelmar::history::LayOutChart(ADay(), ChartSpan::OneDay, 800, 360, {7, 15}, zone));
    }
}
BENCHMARK(BM_LayOutADayInto800Pixels)->Unit(benchmark::kMicrosecond);

// Laid out and drawn with QPainter into an image of the chart's size, as the window paints.
void BM_LayOutAndDrawADayInto800Pixels(benchmark::State& state) {
    QImage image(800, 360, QImage::Format_ARGB32_Premultiplied);
    const QFont font = QApplication::font();
    const pelmar::history::ChartMetrics metrics = pelmar::ChartMetricsOf(font);
    for (auto _ : state) {
        const pelmar::history::ChartLayout layout = pelmar::history::LayOutChart(
            ADay(), ChartSpan::OneDay, 800, 360, metrics, pelmar::history::SystemTimeZone());
        QPainter painter(&image);
        painter.setFont(font);
        pelmar::PaintChart(painter, layout);
    }
}
BENCHMARK(BM_LayOutAndDrawADayInto800Pixels)->Unit(benchmark::kMicrosecond);

// The panel with a day of history behind it, the poll served from memory.
struct Rig {
    Rig() {
        drives.AddMeter('E', pelmar::StatusRecord::Full().Text());
        dialog = std::make_unique<pelmar::CPelmarDlg>(window, drives, sound);
        window.Bind(*dialog);
        dialog->ConnectDevice();
        window.KillTimer(pelmar::ID_REFRESH_TIMER);
        // Up to a second ago, so the tick's sample ends a full day.
        FillADay([this](const Sample& s) { dialog->m_stream.Take(s); },
                 std::chrono::system_clock::now() - std::chrono::seconds(1));
        window.show();
        QApplication::processEvents();
    }
    pelmar::FakeDrives drives;
    NoSound sound;
    pelmar::QtPanelWindow window;
    std::unique_ptr<pelmar::CPelmarDlg> dialog;
};

// One tick and the paints it causes, the chart at the span `range(0)` or closed (-1).
void BM_TickWithChart(benchmark::State& state) {
    Rig rig;
    const std::string texts[2] = {
        pelmar::StatusRecord::Full().Set('d', "0.11").Set('t', "12,30,45").Text(),
        pelmar::StatusRecord::Full().Set('d', "0.27").Set('t', "12,31,46").Text(),
    };
    if (state.range(0) >= 0) {
        rig.dialog->OnNotify(pelmar::Notification::Command, pelmar::IDM_CHART);
        rig.window.Chart()->resize(820, 420);
        rig.window.Chart()->SetSpan(static_cast<ChartSpan>(state.range(0)));
        QApplication::processEvents();
    }
    int turn = 0;
    for (auto _ : state) {
        rig.drives.SetStatus('E', texts[turn]);
        turn ^= 1;
        rig.dialog->OnTimer(pelmar::ID_REFRESH_TIMER);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TickWithChart)
    ->ArgName("span")
    ->Arg(-1)  // closed
    ->Arg(static_cast<int>(ChartSpan::TenMinutes))
    ->Arg(static_cast<int>(ChartSpan::OneDay))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
