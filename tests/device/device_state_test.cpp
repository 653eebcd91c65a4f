// Seeding the wanted and shown values from the meter's first record, and which threshold
// each mode reads.
#include "device/device_state.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "device/mode_table.h"
#include "link/drive_channel.h"
#include "support/test_data.h"

namespace pelmar {
namespace {

struct SettingMembers {
    const char* name;
    int DeviceState::*device;
    int DeviceState::*shown;
    int DeviceState::*wanted;
};

const SettingMembers kSettings[] = {
    {"sound", &DeviceState::m_nSound, &DeviceState::m_nSoundShown, &DeviceState::m_nSoundWanted},
    {"backlight", &DeviceState::m_nBacklight, &DeviceState::m_nBacklightShown,
     &DeviceState::m_nBacklightWanted},
    {"log interval", &DeviceState::m_nLogInterval, &DeviceState::m_nLogIntervalShown,
     &DeviceState::m_nLogIntervalWanted},
    {"mode", &DeviceState::m_nMode, &DeviceState::m_nModeShown, &DeviceState::m_nModeWanted},
};

// A state parsed from a record, as the meter's record reaches the panel.
DeviceState Parsed(const std::string& record) {
    unsigned char block[kBlockSize] = {};
    std::memcpy(block, record.data(), std::min(record.size(), sizeof block));
    DeviceState s;
    ParseStatusBlock(block, s);
    return s;
}

// The recorded meter's record, where every threshold has a value of its own.
DeviceState RecordedMeter() {
    return Parsed(ReadTestData("link/meter_record.txt"));
}

constexpr int kModes[] = {MODE_SEARCH, MODE_GAMMA, MODE_DOSE, MODE_ALPHA, MODE_BETA};

TEST(SeedDeviceState, WantedEqualsDeviceAndShownIsOneOff) {
    // Device values of their own per setting, the edges of the wrap among them; the wanted
    // and shown values start far from anything the seeding should leave there.
    const int devices[] = {131, 7, INT_MAX, -1};
    const int shownAfter[] = {132, 8, INT_MIN, 0};
    DeviceState s = RecordedMeter();
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        s.*kSettings[i].device = devices[i];
        s.*kSettings[i].shown = 5000;
        s.*kSettings[i].wanted = 6000;
    }
    for (int mode : kModes) *WantedThreshold(s, mode) = -99;

    s.SeedDeviceState();

    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        EXPECT_EQ(s.*kSettings[i].device, devices[i]) << kSettings[i].name;
        EXPECT_EQ(s.*kSettings[i].wanted, devices[i]) << kSettings[i].name;
        EXPECT_EQ(s.*kSettings[i].shown, shownAfter[i]) << kSettings[i].name;
    }
    // Each mode's wanted threshold is its own device threshold: the recorded values all
    // differ, so a wanted member paired with another mode's threshold shows.
    std::set<double> seeded;
    for (int mode : kModes) {
        EXPECT_EQ(*WantedThreshold(s, mode), *DeviceThreshold(s, mode)) << "mode " << mode;
        seeded.insert(*WantedThreshold(s, mode));
    }
    EXPECT_EQ(seeded.size(), std::size(kModes));
}

// A mode's threshold is the member its status key fills: a record carrying only that key
// changes that mode's threshold and no other mode's.
TEST(Thresholds, EachModeReadsTheMemberItsStatusKeyFills) {
    for (const ModeRow& row : kModeRows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        const DeviceState s = Parsed(std::string(1, row.thresholdKey) + "777.5,");
        for (int mode : kModes) {
            const double* threshold = DeviceThreshold(s, mode);
            ASSERT_NE(threshold, nullptr);
            EXPECT_EQ(*threshold == 777.5, mode == row.mode) << "read as mode " << mode;
        }
    }
}

TEST(Thresholds, EachModeHasItsOwnAndUnknownModesNone) {
    DeviceState s;
    const DeviceState& constant = s;
    std::set<const double*> device, wanted;
    for (int mode : kModes) {
        ASSERT_NE(DeviceThreshold(s, mode), nullptr) << mode;
        ASSERT_NE(WantedThreshold(s, mode), nullptr) << mode;
        EXPECT_EQ(DeviceThreshold(constant, mode), DeviceThreshold(s, mode)) << mode;
        EXPECT_NE(WantedThreshold(s, mode), DeviceThreshold(s, mode)) << mode;
        device.insert(DeviceThreshold(s, mode));
        wanted.insert(WantedThreshold(s, mode));
    }
    EXPECT_EQ(device.size(), std::size(kModes));
    EXPECT_EQ(wanted.size(), std::size(kModes));
    for (int mode : {-1, 5, 7}) {
        EXPECT_EQ(DeviceThreshold(s, mode), nullptr) << mode;
        EXPECT_EQ(DeviceThreshold(constant, mode), nullptr) << mode;
        EXPECT_EQ(WantedThreshold(s, mode), nullptr) << mode;
    }
}

}  // namespace
}  // namespace pelmar
