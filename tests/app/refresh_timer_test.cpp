// The refresh tick: a poll every tick, the alarm bit looked at every third tick only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"
#include "panel/testing/panel_model.h"
#include "panel/texts.h"
#include "recording_sound.h"
#include "res/alarm_sound.h"
#include "support/fake_drives.h"
#include "support/status_record_text.h"

namespace pelmar {
namespace {

std::string WithBits(int bits) {
    return StatusRecord::Full().Set('h', std::to_string(bits)).Text();
}

// A connected panel whose meter reports no alarm at connect.
struct Connected {
    Connected() {
        window.Attach(dlg);
        drives.AddMeter('D', WithBits(0));
        dlg.OnInitDialog();
    }
    // One tick with the meter reporting these status bits; true when it sounded the alarm.
    bool Tick(int bits) {
        drives.SetStatus('D', WithBits(bits));
        const std::size_t before = sound.played.size();
        dlg.OnTimer(ID_REFRESH_TIMER);
        return sound.played.size() > before;
    }

    std::size_t Polls() const {
        const std::vector<std::string> commands = drives.CommandsWritten('D');
        return static_cast<std::size_t>(std::count(commands.begin(), commands.end(), "2"));
    }

    FakeDrives drives;
    PanelModel window;
    RecordingSound sound;
    CPelmarDlg dlg{window, drives, sound};
};

TEST(RefreshTimer, CounterRunsZeroOneTwoFromTheConnect) {
    Connected panel;
    ASSERT_TRUE(panel.window.TimerRunning(ID_REFRESH_TIMER));
    EXPECT_EQ(panel.dlg.m_nTick, 0);
    const int expected[] = {1, 2, 0, 1, 2, 0, 1};
    for (int after : expected) {
        panel.Tick(0);
        EXPECT_EQ(panel.dlg.m_nTick, after);
    }
}

TEST(RefreshTimer, EveryTickPollsTheMeterOnce) {
    Connected panel;
    const std::size_t before = panel.drives.CommandsWritten('D').size();
    for (int i = 0; i < 4; ++i) panel.Tick(0);
    const std::vector<std::string> commands = panel.drives.CommandsWritten('D');
    ASSERT_EQ(commands.size(), before + 4);
    for (std::size_t i = before; i < commands.size(); ++i) EXPECT_EQ(commands[i], "2");
}

struct AlarmCase {
    const char* name;
    std::vector<int> bitsPerTick;
    std::vector<int> soundingTicks;  // counted from 1
};

class AlarmSound : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(AlarmSound, SoundsOnlyOnEveryThirdTickWithBitZeroSet) {
    Connected panel;
    std::vector<int> sounding;
    for (std::size_t i = 0; i < GetParam().bitsPerTick.size(); ++i) {
        if (panel.Tick(GetParam().bitsPerTick[i])) sounding.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(sounding, GetParam().soundingTicks);
}

INSTANTIATE_TEST_SUITE_P(
    RefreshTimer, AlarmSound,
    ::testing::Values(AlarmCase{"SetAllTheTime", {1, 1, 1, 1, 1, 1, 1, 1, 1}, {3, 6, 9}},
                      AlarmCase{"SetOnFirstAndSecondTicksOnly", {1, 1, 0, 1, 1, 0}, {}},
                      AlarmCase{"SetOnThirdTickOnly", {0, 0, 1, 0, 0, 0}, {3}},
                      AlarmCase{"OtherBitsNever", {2, 4, 6, 0x80, 0x7FFFFFFE, -2}, {}},
                      AlarmCase{"BitZeroAmongOthers", {0, 0, 3, 0, 0, -1}, {3, 6}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RefreshTimer, AlarmPlaysTheEmbeddedSound) {
    Connected panel;
    for (int i = 0; i < 3; ++i) panel.Tick(1);
    ASSERT_EQ(panel.sound.played.size(), 1u);
    const SoundBytes wave = AlarmWave();
    EXPECT_EQ(panel.sound.played[0].data, wave.data);
    EXPECT_EQ(panel.sound.played[0].size, wave.size);
}

TEST(RefreshTimer, RefreshesOutsideTheTickDoNotAdvanceTheCounter) {
    Connected panel;
    panel.drives.SetStatus('D', WithBits(1));
    std::vector<int> sounding;
    for (int tick = 1; tick <= 6; ++tick) {
        // Each operator action refreshes at once, as often as the operator acts.
        const std::size_t polls = panel.Polls();
        ASSERT_TRUE(panel.window.Click(IDC_CLICKS));
        ASSERT_TRUE(panel.window.Pick(IDC_MODE, tick % 5));
        ASSERT_EQ(panel.Polls(), polls + 2) << "each action refreshed once";
        if (panel.Tick(1)) sounding.push_back(tick);
    }
    EXPECT_EQ(sounding, (std::vector<int>{3, 6}));
}

TEST(RefreshTimer, FailedPollStopsTheTimerYetTheTickCompletes) {
    Connected panel;
    panel.Tick(1);
    panel.Tick(1);
    panel.drives.Fail('D', DriveOp::OpenForRead);
    // The third tick's poll fails: the alarm bit of the last good status still sounds.
    EXPECT_TRUE(panel.Tick(1));
    EXPECT_FALSE(panel.window.TimerRunning(ID_REFRESH_TIMER));
    ASSERT_EQ(panel.window.Boxes().size(), 1u);
    EXPECT_EQ(panel.window.Boxes()[0].text, text::kLinkLost);
    EXPECT_EQ(panel.window.Result(), kResultCancel);
    EXPECT_EQ(panel.dlg.m_nTick, 0);
}

}  // namespace
}  // namespace pelmar
