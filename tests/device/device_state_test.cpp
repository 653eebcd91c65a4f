// Seeding the wanted and shown values from the meter's first record.
#include "device/device_state.h"

#include <climits>

#include <gtest/gtest.h>

namespace pelmar {
namespace {

TEST(SeedDeviceState, WantedEqualsDeviceAndShownIsOneOff) {
    DeviceState s;
    s.m_nSound = 131;
    s.m_nBacklight = 0;
    s.m_nLogInterval = INT_MAX;
    s.m_nMode = -1;
    s.m_dGammaThr = 3.5;
    s.m_dSearchThr = 300;
    s.m_dAlphaThr = 1;
    s.m_dBetaThr = 2;
    s.m_dDoseThr = 4;
    s.m_nTick = 2;
    s.m_bEditingClock = 1;
    s.m_bEditingThreshold = 1;

    s.SeedDeviceState();

    EXPECT_EQ(s.m_nSoundWanted, 131);
    EXPECT_EQ(s.m_nSoundShown, 132);
    EXPECT_EQ(s.m_nBacklightShown, 1);
    EXPECT_EQ(s.m_nLogIntervalWanted, INT_MAX);
    EXPECT_EQ(s.m_nLogIntervalShown, INT_MIN);  // wraps, no overflow
    EXPECT_EQ(s.m_nModeWanted, -1);
    EXPECT_EQ(s.m_nModeShown, 0);
    EXPECT_EQ(s.m_dGammaThrWanted, 3.5);
    EXPECT_EQ(s.m_dSearchThrWanted, 300);
    EXPECT_EQ(s.m_dAlphaThrWanted, 1);
    EXPECT_EQ(s.m_dBetaThrWanted, 2);
    EXPECT_EQ(s.m_dDoseThrWanted, 4);
    EXPECT_EQ(s.m_nTick, 0);
    EXPECT_EQ(s.m_bEditingClock, 0);
    EXPECT_EQ(s.m_bEditingThreshold, 0);
}

TEST(Thresholds, EachModeHasItsOwnAndUnknownModesNone) {
    DeviceState s;
    EXPECT_EQ(DeviceThreshold(s, MODE_SEARCH), &s.m_dSearchThr);
    EXPECT_EQ(DeviceThreshold(s, MODE_GAMMA), &s.m_dGammaThr);
    EXPECT_EQ(DeviceThreshold(s, MODE_DOSE), &s.m_dDoseThr);
    EXPECT_EQ(DeviceThreshold(s, MODE_ALPHA), &s.m_dAlphaThr);
    EXPECT_EQ(DeviceThreshold(s, MODE_BETA), &s.m_dBetaThr);
    EXPECT_EQ(WantedThreshold(s, MODE_BETA), &s.m_dBetaThrWanted);
    EXPECT_EQ(WantedThreshold(s, MODE_SEARCH), &s.m_dSearchThrWanted);
    EXPECT_EQ(DeviceThreshold(s, 7), nullptr);
    EXPECT_EQ(WantedThreshold(s, -1), nullptr);
}

}  // namespace
}  // namespace pelmar
