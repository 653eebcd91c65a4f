// The sample of a poll: each mode's reading, threshold and background in its base unit, as
// the readout shows them, and the alarm bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "link/drive_channel.h"
#include "panel/readout_format.h"
#include "panel/sample_of.h"
#include "support/status_record_text.h"

namespace pelmar {
namespace {

DeviceState Parsed(const StatusRecord& record) {
    const std::string text = record.Text();
    unsigned char block[kBlockSize] = {};
    std::memcpy(block, text.data(), std::min(text.size(), sizeof block));
    DeviceState state;
    ParseStatusBlock(block, state);
    return state;
}

TEST(SampleOf, EachModeInItsBaseUnit) {
    const struct {
        const char* mode;
        double value;
        double threshold;
        double background;
    } cases[] = {
        // The meter counts per second in search mode: the panel shows counts per minute.
        {"0", 12.5 * 60, 900, 0.25 * 60},
        {"1", 0.11, 0.30, 0.0057 * 0.25},
        {"2", 0.15, 1000, 0},  // dose mode shows no background
        {"3", 0.8, 100, 0.25 * 60 * 0.05},
        {"4", 3.5, 200, 0.25 * 60 * 0.12},
        {"7", 0, 0, 0},  // no reading for a mode outside the table
    };
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const DeviceState state = Parsed(StatusRecord::Full().Set('S', c.mode));
        const history::Sample s = SampleOf(state, when);
        EXPECT_EQ(s.time, when);
        EXPECT_EQ(s.mode, state.m_nMode);
        EXPECT_DOUBLE_EQ(s.value, c.value);
        EXPECT_DOUBLE_EQ(s.threshold, c.threshold);
        EXPECT_DOUBLE_EQ(s.background, c.background);
        EXPECT_FALSE(s.alarm);
    }
}

// The corrected gamma background, as the panel shows it, not the meter's raw count.
TEST(SampleOf, GammaBackgroundIsTheCorrectedOneThePanelShows) {
    const DeviceState state = Parsed(StatusRecord::Full()
                                         .Set('S', "1")
                                         .Set('y', "4")
                                         .Set('H', "1")
                                         .Set('s', "2")
                                         .Set('o', "1")
                                         .Set('J', "0.01")
                                         .Set('K', "1"));
    const history::Sample s = SampleOf(state, {});
    EXPECT_NEAR(s.background, 3.00502, 1e-5);
    EXPECT_EQ(s.background, BackgroundValueOf(state));
}

TEST(SampleOf, AlarmIsBitZeroOfTheStatusBits) {
    const struct {
        const char* bits;
        bool alarm;
    } cases[] = {{"0", false}, {"1", true}, {"2", false}, {"3", true}, {"-1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(SampleOf(Parsed(StatusRecord::Full().Set('h', c.bits)), {}).alarm, c.alarm);
    }
}

}  // namespace
}  // namespace pelmar
