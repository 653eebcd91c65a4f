// The mode table against the rest of the device layer and the parser: each row's threshold
// key fills its threshold member, seeding copies it into its wanted member, and no two
// modes share a member.
#include "device/mode_table.h"

#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "device/reconcile.h"
#include "link/drive_channel.h"

namespace pelmar {
namespace {

DeviceState Parsed(const std::string& text) {
    unsigned char block[kBlockSize] = {};
    std::memcpy(block, text.data(), std::min(text.size(), kBlockSize));
    DeviceState state;
    ParseStatusBlock(block, state);
    return state;
}

TEST(ModeTable, EachThresholdKeyFillsItsModesThresholdAndNoOther) {
    for (const ModeRow& row : kModeRows) {
        const DeviceState state = Parsed(std::string(1, row.thresholdKey) + "12.5,");
        for (const ModeRow& other : kModeRows) {
            EXPECT_EQ(state.*other.threshold, &other == &row ? 12.5 : 0.0)
                << "key " << row.thresholdKey << ", mode " << other.mode;
        }
    }
}

TEST(ModeTable, SeedingMakesEachWantedThresholdTheMetersOwn) {
    DeviceState state;
    double value = 1;
    for (const ModeRow& row : kModeRows) state.*row.threshold = value++;
    state.SeedDeviceState();
    for (const ModeRow& row : kModeRows) {
        EXPECT_EQ(state.*row.thresholdWanted, state.*row.threshold) << "mode " << row.mode;
    }
}

TEST(ModeTable, NoTwoModesShareAMemberAKeyOrACommand) {
    DeviceState state;
    std::set<const double*> members;
    std::set<char> keys;
    std::set<char> commands;
    for (const ModeRow& row : kModeRows) {
        EXPECT_TRUE(members.insert(&(state.*row.threshold)).second) << "mode " << row.mode;
        EXPECT_TRUE(members.insert(&(state.*row.thresholdWanted)).second) << "mode " << row.mode;
        EXPECT_TRUE(members.insert(&(state.*row.reading)).second) << "mode " << row.mode;
        EXPECT_TRUE(keys.insert(row.thresholdKey).second) << "mode " << row.mode;
        EXPECT_TRUE(commands.insert(row.thresholdCommand).second) << "mode " << row.mode;
    }
}

// The bound is what a pass sends for any larger wanted value; a reading that steps through
// units is one the meter reports in the base unit, not per second.
TEST(ModeTable, ClampAndUnitsFollowEachRow) {
    for (const ModeRow& row : kModeRows) {
        EXPECT_EQ(ClampThreshold(row.mode, 1e300), row.thresholdUpperBound) << "mode " << row.mode;
        EXPECT_EQ(ClampThreshold(row.mode, -1), 0.0) << "mode " << row.mode;
        EXPECT_GE(row.units.count, 1u) << "mode " << row.mode;
        if (row.units.count > 1) {
            EXPECT_EQ(row.perMinute, 1.0) << "mode " << row.mode;
        }
        if (row.backgroundCoef != nullptr) {
            EXPECT_EQ(row.background, BackgroundForm::PerMinute) << "mode " << row.mode;
        }
    }
    for (int mode : {-1, 5, 7}) EXPECT_EQ(ModeRowOf(mode), nullptr) << mode;
}

}  // namespace
}  // namespace pelmar
