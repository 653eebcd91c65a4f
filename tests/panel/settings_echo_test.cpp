// The settings echo: lists refilled and check boxes set only when the meter's value differs
// from the one last shown, with the selections the meter's values stand for.
#include "panel/settings_echo.h"

#include <climits>

#include <gtest/gtest.h>

#include "panel/control_ids.h"
#include "panel/testing/panel_model.h"
#include "panel/texts.h"

namespace pelmar {
namespace {

// Runs EchoSettings on a DeviceState and a PanelModel that records what is written to each
// control, then compares lists, selections, ticks and shown values. Seeded() prepares a state
// whose device and shown values differ, so the first echo has to write; a second echo on the same
// pair tells what is left alone. Tests of the second kind call ClearLog between the echoes, since
// the writes of the first would be counted otherwise. The echo changes the state as well as the
// panel: it stores the shown values and lowers a log interval above 4.
const std::vector<std::string> kModes(std::begin(text::kModeItems), std::end(text::kModeItems));
const std::vector<std::string> kVoices(std::begin(text::kVoiceItems), std::end(text::kVoiceItems));
const std::vector<std::string> kIntervals(std::begin(text::kLogIntervalItems),
                                          std::end(text::kLogIntervalItems));

// A state as the connect sequence leaves it: every shown value one off its device value.
DeviceState Seeded(int mode, int sound, int logInterval, int backlight) {
    DeviceState s;
    s.m_nMode = mode;
    s.m_nSound = sound;
    s.m_nLogInterval = logInterval;
    s.m_nBacklight = backlight;
    // Comes after the four values are set, because the shown values are derived from them. Seeded
    // earlier, a shown value could happen to equal its device value and the echo would skip that
    // control.
    s.SeedDeviceState();
    return s;
}

TEST(SettingsEcho, FirstEchoFillsEveryListInItsOwnOrder) {
    PanelModel model;
    DeviceState s = Seeded(MODE_GAMMA, 0, 0, 0);
    EchoSettings(s, model);
    EXPECT_EQ(model.Items(IDC_MODE),
              (std::vector<std::string>{"Гамма", "Доза", "Бета", "Альфа", "Поиск"}));
    EXPECT_EQ(model.Items(IDC_VOICE),
              (std::vector<std::string>{"Выкл", "30 сек", "60 сек", "120 сек"}));
    EXPECT_EQ(model.Items(IDC_LOG_INTERVAL),
              (std::vector<std::string>{"Выкл", "1 мин", "5 мин", "30 мин", "60 мин"}));
    // Both boxes are written although their values are 0: the first echo does not assume that the
    // panel already shows them cleared.
    EXPECT_EQ(model.Count(Op::SetCheck, IDC_CLICKS), 1u);
    EXPECT_EQ(model.Count(Op::SetCheck, IDC_BACKLIGHT), 1u);
}

TEST(SettingsEcho, ModeSelectsTheEntryOfItsNumber) {
    const struct {
        int mode;
        const char* entry;  // "" for no selection
    } cases[] = {
        {MODE_GAMMA, "Гамма"},
        {MODE_DOSE, "Доза"},
        {MODE_BETA, "Бета"},
        {MODE_ALPHA, "Альфа"},
        {MODE_SEARCH, "Поиск"},
        {7, ""},
        {-1, ""},
    };
    // A new model and state for each case, so no selection is left over from the one before. 7 and
    // -1 still fill the list and are stored as shown, but select no entry.
    for (const auto& c : cases) {
        PanelModel model;
        DeviceState s = Seeded(c.mode, 0, 0, 0);
        EchoSettings(s, model);
        EXPECT_EQ(model.Items(IDC_MODE), kModes) << "mode " << c.mode;
        EXPECT_EQ(model.SelectedText(IDC_MODE), c.entry) << "mode " << c.mode;
        EXPECT_EQ(s.m_nModeShown, c.mode);
    }
}

// The low two bits pick the voice entry and bit 7 (128) the clicks: 134 is 128 + 6, and 6 & 3 is
// 2, so "60 сек" with clicks on. 4 gives entry 0, as its bit belongs to neither part. -1 has all
// bits set, hence entry 3 with clicks.
TEST(SettingsEcho, SoundCarriesTheVoiceIndexAndTheClickBit) {
    const struct {
        int sound;
        const char* voice;
        bool clicks;
    } cases[] = {
        {134, "60 сек", true}, {4, "Выкл", false},  {131, "120 сек", true},
        {1, "30 сек", false},  {128, "Выкл", true}, {-1, "120 сек", true},
    };
    for (const auto& c : cases) {
        PanelModel model;
        DeviceState s = Seeded(MODE_GAMMA, c.sound, 0, 0);
        EchoSettings(s, model);
        EXPECT_EQ(model.Items(IDC_VOICE), kVoices) << c.sound;
        EXPECT_EQ(model.SelectedText(IDC_VOICE), c.voice) << c.sound;
        EXPECT_EQ(model.Checked(IDC_CLICKS), c.clicks) << c.sound;
        EXPECT_EQ(s.m_nSoundShown, c.sound);
    }
}

// 129 differs from 1 only in the click bit, yet the voice list is rebuilt too: both controls hang
// on one sound value that is compared as a whole.
TEST(SettingsEcho, SoundChangingRefillsTheVoiceListAndTicksClicks) {
    PanelModel model;
    DeviceState s = Seeded(MODE_GAMMA, 1, 0, 0);
    EchoSettings(s, model);
    model.ClearLog();
    s.m_nSound = 129;
    EchoSettings(s, model);
    EXPECT_EQ(model.Count(Op::ResetList, IDC_VOICE), 1u);
    EXPECT_EQ(model.Count(Op::InsertItem, IDC_VOICE), 4u);
    EXPECT_EQ(model.SelectedText(IDC_VOICE), "30 сек");
    EXPECT_TRUE(model.Checked(IDC_CLICKS));
    // Nothing else changed, so nothing else is touched.
    EXPECT_FALSE(model.Wrote(IDC_MODE));
    EXPECT_FALSE(model.Wrote(IDC_LOG_INTERVAL));
    EXPECT_FALSE(model.Wrote(IDC_BACKLIGHT));
}

// An interval past index 4 is lowered to 4 in the device value, while the shown value keeps what
// was reported: 9 leaves 4 and 9. -1 is not raised to 0; it stays as it is and selects nothing.
TEST(SettingsEcho, LogIntervalAboveTheListIsShownAsItsLastEntry) {
    const struct {
        int reported;
        const char* entry;
        int deviceAfter;
    } cases[] = {
        {0, "Выкл", 0},   {3, "30 мин", 3}, {4, "60 мин", 4},
        {9, "60 мин", 4}, {-1, "", -1},     {INT_MAX, "60 мин", 4},
    };
    for (const auto& c : cases) {
        PanelModel model;
        DeviceState s = Seeded(MODE_GAMMA, 0, c.reported, 0);
        EchoSettings(s, model);
        EXPECT_EQ(model.Items(IDC_LOG_INTERVAL), kIntervals) << c.reported;
        EXPECT_EQ(model.SelectedText(IDC_LOG_INTERVAL), c.entry) << c.reported;
        EXPECT_EQ(s.m_nLogInterval, c.deviceAfter) << c.reported;
        EXPECT_EQ(s.m_nLogIntervalShown, c.reported);
    }
}

// Relies on the shown value being the reported 9. Had the lowered 4 been stored there, each poll
// that brings 9 would rebuild the list.
TEST(SettingsEcho, AMeterThatKeepsReportingAnIntervalAboveFourIsNotRefilledAgain) {
    PanelModel model;
    DeviceState s = Seeded(MODE_GAMMA, 0, 9, 0);
    EchoSettings(s, model);
    s.m_nLogInterval = 9;  // the next poll brings the meter's value back
    model.ClearLog();
    EchoSettings(s, model);
    EXPECT_FALSE(model.Wrote(IDC_LOG_INTERVAL));
    // The lowering is part of the refill, so an echo that skips the list leaves the 9 as it came.
    EXPECT_EQ(s.m_nLogInterval, 9);
}

TEST(SettingsEcho, BacklightTicksForAnyNonzeroValue) {
    const struct {
        int backlight;
        bool checked;
    } cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}};
    for (const auto& c : cases) {
        PanelModel model;
        // Starts from the opposite tick, so a case passes only if the echo really writes the box.
        model.SetCheck(IDC_BACKLIGHT, !c.checked);
        DeviceState s = Seeded(MODE_GAMMA, 0, 0, c.backlight);
        EchoSettings(s, model);
        EXPECT_EQ(model.Checked(IDC_BACKLIGHT), c.checked) << c.backlight;
        EXPECT_EQ(s.m_nBacklightShown, c.backlight);
    }
}

TEST(SettingsEcho, UnchangedValuesWriteNothingAndKeepTheOperatorsMarks) {
    PanelModel model;
    DeviceState s = Seeded(MODE_BETA, 134, 2, 1);
    EchoSettings(s, model);
    model.SetCheck(IDC_CLICKS, false);  // as if the operator had just cleared it
    // Follows the SetCheck, so that the operator's own mark is not counted as a write of the echo.
    model.ClearLog();
    EchoSettings(s, model);
    EchoSettings(s, model);
    for (int id : {IDC_MODE, IDC_VOICE, IDC_CLICKS, IDC_LOG_INTERVAL, IDC_BACKLIGHT}) {
        EXPECT_FALSE(model.Wrote(id)) << id;
    }
    EXPECT_FALSE(model.Checked(IDC_CLICKS));
}

TEST(SettingsEcho, WantedValuesAreNeitherReadNorWritten) {
    PanelModel model;
    DeviceState s = Seeded(MODE_BETA, 134, 2, 1);
    // Set after seeding and unlike the device values, so a wanted value used by mistake would
    // spoil the selection, and an overwritten one would be noticed.
    s.m_nModeWanted = 11;
    s.m_nSoundWanted = 12;
    s.m_nLogIntervalWanted = 13;
    s.m_nBacklightWanted = 14;
    EchoSettings(s, model);
    EXPECT_EQ(model.SelectedText(IDC_MODE), "Бета");
    EXPECT_EQ(s.m_nModeWanted, 11);
    EXPECT_EQ(s.m_nSoundWanted, 12);
    EXPECT_EQ(s.m_nLogIntervalWanted, 13);
    EXPECT_EQ(s.m_nBacklightWanted, 14);
}

}  // namespace
}  // namespace pelmar
