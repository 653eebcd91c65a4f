// Seeding the wanted and shown values from the meter's first record.
#include "device/device_state.h"

#include <climits>

#include <gtest/gtest.h>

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

struct ThresholdMembers {
    int mode;
    double DeviceState::*device;
    double DeviceState::*wanted;
};

const ThresholdMembers kThresholds[] = {
    {MODE_SEARCH, &DeviceState::m_dSearchThr, &DeviceState::m_dSearchThrWanted},
    {MODE_GAMMA, &DeviceState::m_dGammaThr, &DeviceState::m_dGammaThrWanted},
    {MODE_DOSE, &DeviceState::m_dDoseThr, &DeviceState::m_dDoseThrWanted},
    {MODE_ALPHA, &DeviceState::m_dAlphaThr, &DeviceState::m_dAlphaThrWanted},
    {MODE_BETA, &DeviceState::m_dBetaThr, &DeviceState::m_dBetaThrWanted},
};

TEST(SeedDeviceState, WantedEqualsDeviceAndShownIsOneOff) {
    // Device values of their own per setting, the edges of the wrap among them; the wanted
    // and shown values start far from anything the seeding should leave there.
    const int devices[] = {131, 7, INT_MAX, -1};
    const int shownAfter[] = {132, 8, INT_MIN, 0};
    DeviceState s;
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        s.*kSettings[i].device = devices[i];
        s.*kSettings[i].shown = 5000;
        s.*kSettings[i].wanted = 6000;
    }
    double threshold = 1.5;
    for (const ThresholdMembers& t : kThresholds) {
        s.*t.device = threshold;
        s.*t.wanted = -99;
        threshold *= 3;
    }
    s.m_nTick = 2;
    s.m_bEditingClock = 1;
    s.m_bEditingThreshold = 1;

    s.SeedDeviceState();

    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        EXPECT_EQ(s.*kSettings[i].device, devices[i]) << kSettings[i].name;
        EXPECT_EQ(s.*kSettings[i].wanted, devices[i]) << kSettings[i].name;
        EXPECT_EQ(s.*kSettings[i].shown, shownAfter[i]) << kSettings[i].name;
    }
    for (const ThresholdMembers& t : kThresholds) {
        EXPECT_EQ(s.*t.wanted, s.*t.device) << "mode " << t.mode;
    }
    EXPECT_EQ(s.m_nTick, 0);
    EXPECT_EQ(s.m_bEditingClock, 0);
    EXPECT_EQ(s.m_bEditingThreshold, 0);
}

TEST(Thresholds, EachModeHasItsOwnAndUnknownModesNone) {
    DeviceState s;
    const DeviceState& constant = s;
    for (const ThresholdMembers& t : kThresholds) {
        EXPECT_EQ(DeviceThreshold(s, t.mode), &(s.*t.device)) << "mode " << t.mode;
        EXPECT_EQ(DeviceThreshold(constant, t.mode), &(s.*t.device)) << "mode " << t.mode;
        EXPECT_EQ(WantedThreshold(s, t.mode), &(s.*t.wanted)) << "mode " << t.mode;
    }
    for (int mode : {-1, 5, 7}) {
        EXPECT_EQ(DeviceThreshold(s, mode), nullptr) << mode;
        EXPECT_EQ(DeviceThreshold(constant, mode), nullptr) << mode;
        EXPECT_EQ(WantedThreshold(s, mode), nullptr) << mode;
    }
}

}  // namespace
}  // namespace pelmar
