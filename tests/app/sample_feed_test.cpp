// The tick's sample: one per good poll, taken at the wall clock's time, appended to the
// history and then handed to every sink; nothing for a failed poll or an operator's refresh.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "history/sample.h"
#include "history/wall_clock.h"
#include "panel/control_ids.h"
#include "support/panel_rig.h"
#include "support/stepping_wall_clock.h"

namespace pelmar {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

// The tests drive a panel against a served status record and watch where each tick's sample ends
// up. Sampled connects the panel with a stepping clock already installed, and Recorder stands in
// as a sink that keeps its samples. Recorders in one test write their labels to a shared list, so
// the list shows the order across sinks as well as the count for each.
struct Recorder : history::SampleSink {
    Recorder(std::vector<std::string>& log, std::string label)
        : order(log), name(std::move(label)) {}
    void OnSample(const history::Sample& sample) override {
        samples.push_back(sample);
        order.push_back(name);
        // Runs last, so the sample and label are already kept when the hook removes this sink. An
        // empty std::function would throw if called, hence the test.
        if (then) then();
    }
    // A reference, so the list must outlive the recorder; the tests declare it first.
    std::vector<std::string>& order;
    std::string name;
    std::vector<history::Sample> samples;
    std::function<void()> then;
};

struct Sampled : PanelRig {
    Sampled() {
        // Set before Start, so the connect already runs on the stepping clock.
        dlg.m_stream.SetWallClock(wall);
        Start(StatusRecord::Full());
    }
    SteppingWallClock wall;
};

TEST(SampleFeed, EachGoodTickAppendsItsSampleAtTheClocksTime) {
    Sampled panel;
    ASSERT_TRUE(panel.dlg.m_stream.History().Empty()) << "the connect's refresh is not a tick";
    const struct {
        const char* bits;
        const char* rate;
    } ticks[] = {{"0", "0.11"}, {"1", "0.52"}, {"0", "0.20"}};
    // The rates straddle the 0.30 threshold: only 0.52 exceeds it, and only that record has its h
    // key set to 1.
    for (const auto& t : ticks) {
        panel.Serve(StatusRecord::Full().Set('h', t.bits).Set('d', t.rate));
        ASSERT_TRUE(panel.Tick());
    }
    const history::SampleHistory& h = panel.dlg.m_stream.History();
    ASSERT_EQ(h.Size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h[i].time, kSteppingStart + seconds(static_cast<int>(i)));
        EXPECT_EQ(h[i].mode, 1);
        EXPECT_DOUBLE_EQ(h[i].value, std::stod(ticks[i].rate));
        EXPECT_DOUBLE_EQ(h[i].threshold, 0.30);
        EXPECT_EQ(h[i].alarm, std::string(ticks[i].bits) == "1");
    }
}

TEST(SampleFeed, AFailedPollAddsNothingAndFeedsNoSink) {
    Sampled panel;
    std::vector<std::string> order;
    Recorder sink(order, "sink");
    panel.dlg.m_stream.Add(sink);
    ASSERT_TRUE(panel.Tick());
    panel.drives.Fail(PanelRig::kLetter, DriveOp::OpenForRead);
    // Tick returns true even though the poll fails, so only the counts, still 1 from the good tick
    // before, tell the two apart.
    ASSERT_TRUE(panel.Tick());
    EXPECT_EQ(panel.dlg.m_stream.History().Size(), 1u);
    EXPECT_EQ(sink.samples.size(), 1u);
}

TEST(SampleFeed, AnOperatorsRefreshTakesNoSample) {
    Sampled panel;
    ASSERT_TRUE(panel.model.Click(IDC_CLICKS));
    ASSERT_TRUE(panel.model.Pick(IDC_MODE, 2));
    EXPECT_TRUE(panel.dlg.m_stream.History().Empty());
}

TEST(SampleFeed, SinksGetTheSampleTheHistoryKept) {
    Sampled panel;
    std::vector<std::string> order;
    Recorder first(order, "first");
    Recorder second(order, "second");
    panel.dlg.m_stream.Add(first);
    panel.dlg.m_stream.Add(second);
    panel.dlg.m_stream.Add(first);  // twice: still fed once
    ASSERT_TRUE(panel.Tick());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(first.samples.size(), 1u);
    EXPECT_EQ(first.samples[0].time, panel.dlg.m_stream.History().Newest().time);
    EXPECT_EQ(first.samples[0].value, panel.dlg.m_stream.History().Newest().value);

    // One Remove is enough although first was added twice: the second tick appends only "second".
    panel.dlg.m_stream.Remove(first);
    ASSERT_TRUE(panel.Tick());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "second"}));
}

// A record that fails stops itself from within its OnSample; one sink may also stop another.
TEST(SampleFeed, ASinkMayRemoveItselfOrALaterOneWhileFed) {
    Sampled panel;
    std::vector<std::string> order;
    Recorder first(order, "first");
    Recorder second(order, "second");
    Recorder third(order, "third");
    // Tick one logs "first", whose hook then drops both sinks, so "second" is never logged and
    // "third" still gets its turn. Tick two reaches "third" alone.
    first.then = [&] {
        panel.dlg.m_stream.Remove(first);
        panel.dlg.m_stream.Remove(second);
    };
    panel.dlg.m_stream.Add(first);
    panel.dlg.m_stream.Add(second);
    panel.dlg.m_stream.Add(third);
    ASSERT_TRUE(panel.Tick());
    ASSERT_TRUE(panel.Tick());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "third"}));
}

}  // namespace
}  // namespace pelmar
