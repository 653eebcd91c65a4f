// One stream, three sinks: the record, the station's publisher and the chart controller are
// fed from the dialog's stream tick by tick, and each sees the same samples in the same order,
// from the meter the connect named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "history/chart_controller.h"
#include "publish/publisher.h"
#include "support/memory_record_file.h"
#include "support/panel_rig.h"
#include "support/stepping_wall_clock.h"

namespace pelmar {
namespace {

class HandedOver : public publish::MqttTransport {
public:
    void Start(const std::string& id, const publish::Message&) override { clientId = id; }
    bool Publish(const publish::Message& message, int& id) override {
        id = static_cast<int>(handed.size()) + 1;
        handed.push_back(message);
        return true;
    }
    std::string clientId;
    std::vector<publish::Message> handed;
};

struct NoLog : publish::PublishLog {
    void Line(const std::string&) override {}
};

// A chart area always on screen, 600 by 300, that notes the newest value it was asked to paint.
class NotingSurface : public history::ChartSurface {
public:
    bool Showing() const override { return true; }
    bool Measure(int& width, int& height, history::ChartMetrics& metrics) const override {
        width = 600;
        height = 300;
        metrics = history::ChartMetrics{};
        return true;
    }
    void Repaint() override { lasts.push_back(chart->Layout().figures.last); }
    void Describe(const std::string&) override {}
    history::ChartController* chart = nullptr;
    std::vector<double> lasts;
};

double NumberAfter(const std::string& text, const std::string& key) {
    return std::strtod(text.c_str() + text.find(key) + key.size(), nullptr);
}

TEST(SampleStream, TheRecordThePublisherAndTheChartSeeTheSameSamplesInOrder) {
    PanelRig panel;
    SteppingWallClock wall;
    panel.dlg.m_stream.SetWallClock(wall);
    HandedOver transport;
    NoLog log;
    publish::PublisherOptions options;
    options.prefix = "site";
    publish::Publisher publisher(options, transport, log);
    panel.dlg.m_stream.Add(publisher);
    MemoryRecordFile file;
    panel.KeepRecord(file).SetAtConnect("/r.csv");
    NotingSurface surface;
    history::ChartController chart(panel.dlg.m_stream, surface);
    surface.chart = &chart;
    ASSERT_TRUE(panel.Start(StatusRecord::Full()));
    publisher.OnConnected();
    chart.Open();
    surface.lasts.clear();  // the opening's own paint, of an empty history

    const char* rates[] = {"0.20", "0.35", "0.05", "0.50"};
    for (const char* rate : rates) {
        panel.Serve(StatusRecord::Full().Set('d', rate));
        ASSERT_TRUE(panel.Tick());
    }

    const history::SampleHistory& kept = panel.dlg.m_stream.History();
    ASSERT_EQ(kept.Size(), 4u);
    std::vector<double> values;
    for (std::size_t i = 0; i < kept.Size(); ++i) values.push_back(kept[i].value);
    EXPECT_EQ(values, (std::vector<double>{0.20, 0.35, 0.05, 0.50}));

    // The record: the header, then one line per sample, the meter's serial from the connect.
    std::istringstream lines(file.text);
    std::string line;
    std::getline(lines, line);
    std::vector<double> recorded;
    while (std::getline(lines, line)) {
        EXPECT_NE(line.find(",12345,4,1,"), std::string::npos) << line;
        recorded.push_back(NumberAfter(line, ",12345,4,1,"));
    }
    EXPECT_EQ(recorded, values);

    // The publisher: one state message per sample, numbered, under the same meter's serial.
    EXPECT_EQ(transport.clientId, "pelmar-12345");
    std::vector<double> published;
    std::vector<double> seqs;
    for (const publish::Message& m : transport.handed) {
        if (m.topic != "site/12345/state") continue;
        published.push_back(NumberAfter(m.payload, "\"value\":"));
        seqs.push_back(NumberAfter(m.payload, "\"seq\":"));
    }
    EXPECT_EQ(published, values);
    EXPECT_EQ(seqs, (std::vector<double>{1, 2, 3, 4}));

    // The chart: drawn once a sample, each time ending at that sample.
    EXPECT_EQ(surface.lasts, values);
    EXPECT_EQ(chart.Layout().figures.count, 4u);
}

// A sink added once the meter is known is told it at once, so no sink waits for a second
// connect to learn who it records or publishes.
TEST(SampleStream, ASinkAddedAfterTheConnectIsToldTheMeterAtOnce) {
    struct Told : history::SampleSink {
        void OnMeter(const MeterIdentity& meter) override { serials.push_back(meter.serial); }
        void OnSample(const history::Sample&) override {}
        std::vector<unsigned> serials;
    };
    history::SampleStream stream;
    Told before;
    Told after;
    stream.Add(before);
    MeterIdentity meter;
    meter.serial = 4'000'000'000u;
    stream.SetMeter(meter);
    stream.Add(after);
    stream.Add(after);  // twice: still told once
    EXPECT_EQ(before.serials, std::vector<unsigned>{4'000'000'000u});
    EXPECT_EQ(after.serials, std::vector<unsigned>{4'000'000'000u});
}

}  // namespace
}  // namespace pelmar
