// RefreshPanel against the panel model: the poll first, then every control in its fixed
// order; the editing flags; dose mode; a failed poll; values no meter should report.
#include <cfloat>
#include <climits>
#include <tuple>
#include <vector>

#include "panel/control_ids.h"
#include "panel/texts.h"
#include "support/panel_rig.h"

namespace pelmar {
namespace {

// The controls that a refresh leaves alone while m_bEditingClock is set, separators included.
const int kClockRow[] = {IDC_HOUR,  IDC_TIME_SEP,  IDC_MINUTE,    IDC_DAY,
                         IDC_MONTH, IDC_DATE_SEP1, IDC_DATE_SEP2, IDC_YEAR};
// The scale's end label belongs here because it shows the threshold, so it is held together with
// the threshold while that is being edited.
const int kThresholdTexts[] = {IDC_THRESHOLD, IDC_THRESHOLD_UNIT, IDC_SCALE_MAX};
// Controls for the meter's settings, which a refresh rewrites when the setting has changed and not
// otherwise, unlike the measurement texts.
const int kSettingControls[] = {IDC_MODE, IDC_VOICE, IDC_CLICKS, IDC_LOG_INTERVAL, IDC_BACKLIGHT};

// A meter in gamma mode with a value for each control the refresh fills. Tests change single
// fields with Set, so their expectations can lean on these values for the rest.
StatusRecord GammaMeter() {
    return StatusRecord::Full()
        .Set('S', "1")
        .Set('y', "4")
        .Set('d', "12.34")
        .Set('C', "0.3")
        .Set('g', "37.4")
        .Set('k', "42")
        .Set('s', "0.5")
        .Set('H', "1")
        .Set('o', "10")
        .Set('t', "7,5,9")
        .Set('u', "24,12,31")
        .Set('O', "134")
        .Set('R', "2")
        .Set('q', "1")
        .Set('l', "0");
}

using Step = std::tuple<Op, int, std::string>;

// Reduces the log to what an ordering test compares. Text is kept for SetText and InsertItem;
// other operations give their number as a string, so hiding a control reads "0" and a full bar
// reads "100".
std::vector<Step> Steps(const PanelModel& model) {
    std::vector<Step> steps;
    for (const LoggedOp& e : model.Log()) {
        const bool keepsText = e.op == Op::SetText || e.op == Op::InsertItem;
        steps.emplace_back(e.op, e.id, keepsText ? e.text : std::to_string(e.value));
    }
    return steps;
}

// The whole log is compared, so a missing, extra or moved write fails the test, and so would a
// write left over from Connect.
TEST_F(PanelTest, RefreshWritesEveryControlInItsFixedOrder) {
    Connect(GammaMeter());
    dlg.RefreshPanel();
    // Traced from GammaMeter: 37.4 shows as "37%", and 12.34 against a threshold of 0.3 fills the
    // bar to 100. The mode list has its own order, with gamma first and search last, so mode 1
    // selects row 0.
    const std::vector<Step> expected = {
        {Op::SetText, IDC_HOUR, "07"},
        {Op::SetText, IDC_TIME_SEP, ":"},
        {Op::SetText, IDC_MINUTE, "05"},
        {Op::SetText, IDC_DAY, "31"},
        {Op::SetText, IDC_DATE_SEP1, "/"},
        {Op::SetText, IDC_MONTH, "12"},
        {Op::SetText, IDC_DATE_SEP2, "/"},
        {Op::SetText, IDC_YEAR, "24"},
        {Op::Show, IDC_RESET_DOSE, "0"},
        {Op::Show, IDC_SUBTRACT_BG, "1"},
        {Op::Show, IDC_BACKGROUND, "1"},
        {Op::Show, IDC_BACKGROUND_UNIT, "1"},
        {Op::SetText, IDC_VALUE, "12.3"},
        {Op::SetText, IDC_VALUE_UNIT, "мкЗв/ч"},
        {Op::SetPos, IDC_PROGRESS, "100"},
        {Op::SetText, IDC_AUX, "37%"},
        {Op::SetText, IDC_LOG_COUNT, "42"},
        {Op::SetCheck, IDC_SUBTRACT_BG, "1"},
        {Op::SetText, IDC_BACKGROUND, "0.50"},
        {Op::SetText, IDC_BACKGROUND_UNIT, "мкЗв/ч"},
        {Op::SetText, IDC_THRESHOLD_UNIT, "мкЗв/ч"},
        {Op::SetText, IDC_SCALE_MAX, "0.30 мкЗв/ч"},
        {Op::SetText, IDC_THRESHOLD, "0.30"},
        {Op::ResetList, IDC_MODE, "0"},
        {Op::InsertItem, IDC_MODE, "Гамма"},
        {Op::InsertItem, IDC_MODE, "Доза"},
        {Op::InsertItem, IDC_MODE, "Бета"},
        {Op::InsertItem, IDC_MODE, "Альфа"},
        {Op::InsertItem, IDC_MODE, "Поиск"},
        {Op::SelectItem, IDC_MODE, "0"},
        {Op::ResetList, IDC_VOICE, "0"},
        {Op::InsertItem, IDC_VOICE, "Выкл"},
        {Op::InsertItem, IDC_VOICE, "30 сек"},
        {Op::InsertItem, IDC_VOICE, "60 сек"},
        {Op::InsertItem, IDC_VOICE, "120 сек"},
        {Op::SelectItem, IDC_VOICE, "2"},
        {Op::SetCheck, IDC_CLICKS, "1"},
        {Op::ResetList, IDC_LOG_INTERVAL, "0"},
        {Op::InsertItem, IDC_LOG_INTERVAL, "Выкл"},
        {Op::InsertItem, IDC_LOG_INTERVAL, "1 мин"},
        {Op::InsertItem, IDC_LOG_INTERVAL, "5 мин"},
        {Op::InsertItem, IDC_LOG_INTERVAL, "30 мин"},
        {Op::InsertItem, IDC_LOG_INTERVAL, "60 мин"},
        {Op::SelectItem, IDC_LOG_INTERVAL, "2"},
        {Op::SetCheck, IDC_BACKLIGHT, "1"},
    };
    EXPECT_EQ(Steps(model), expected);
    EXPECT_TRUE(model.StrayIds().empty());
}

TEST_F(PanelTest, RefreshPollsBeforeItWritesAnything) {
    Connect(GammaMeter());
    // Starts at a value no log can reach, so the test also fails if the poll command never
    // arrives.
    std::size_t opsBeforePoll = SIZE_MAX;
    // The hook runs while the command "2" is being written to the drive, and notes how many panel
    // operations had been logged by then.
    drives.OnCommand('E', [&](const std::string& command) {
        if (command == "2") opsBeforePoll = model.Log().size();
    });
    Serve(GammaMeter().Set('d', "150"));
    dlg.RefreshPanel();
    EXPECT_EQ(opsBeforePoll, 0u);
    // The new reading is on screen after the same refresh that polled it, padded with a space to
    // the width of "12.3".
    EXPECT_EQ(model.Text(IDC_VALUE), " 150");
}

// Connect is never called, so the refresh makes no drive calls and works from the fields set here.
// 2.5 per second is 150 per minute, which is half of the threshold of 300 and puts the bar at 50.
TEST_F(PanelTest, WithTheLinkDownARefreshShowsTheStateItHolds) {
    dlg.m_nMode = MODE_SEARCH;
    dlg.m_dCountRate = 2.5;
    dlg.m_dSearchThr = 300;
    dlg.RefreshPanel();
    EXPECT_TRUE(drives.Calls().empty());
    EXPECT_EQ(model.Text(IDC_VALUE), "150");
    EXPECT_EQ(model.Text(IDC_VALUE_UNIT), "1/мин");
    EXPECT_EQ(model.Control(IDC_PROGRESS).position, 50);
    EXPECT_EQ(model.Text(IDC_SCALE_MAX), "300 1/мин");
}

TEST_F(PanelTest, AFailedPollStopsTheTimerReportsAndStillShowsTheLastGoodState) {
    Connect(GammaMeter());
    // Started by hand so that there is a running timer for the failed poll to stop.
    model.SetTimer(ID_REFRESH_TIMER, 1000);
    // One good refresh first, so the panel holds values to fall back on when the data file is
    // gone.
    dlg.RefreshPanel();
    model.ClearLog();
    drives.RemoveFile('E', "DATA.TXT");

    dlg.RefreshPanel();

    const std::vector<LoggedOp>& log = model.Log();
    // An assert, not an expect: the lines below index the first three entries.
    ASSERT_GE(log.size(), 3u);
    // The timer goes before the box opens, because a modal message box on Windows keeps delivering
    // timer messages, and a tick could then start another poll behind it.
    EXPECT_EQ(log[0].op, Op::KillTimer);
    EXPECT_EQ(log[0].id, ID_REFRESH_TIMER);
    EXPECT_EQ(log[1].op, Op::MessageBox);
    EXPECT_EQ(log[1].text, text::kLinkLost);
    EXPECT_EQ(log[2].op, Op::EndDialog);
    EXPECT_EQ(log[2].value, kResultCancel);
    EXPECT_FALSE(model.TimerRunning(ID_REFRESH_TIMER));
    EXPECT_EQ(model.Result(), kResultCancel);
    // The remaining steps ran, from the values of the last good poll.
    EXPECT_EQ(model.Count(Op::SetText, IDC_VALUE), 1u);
    EXPECT_EQ(model.Text(IDC_VALUE), "12.3");
    EXPECT_EQ(model.Text(IDC_HOUR), "07");
}

// Here the poll command itself can't be written, whereas the test above fails at reading the
// answer. The user sees the same message and the dialog ends with the same result, but this path
// leaves the timer alone.
TEST_F(PanelTest, AFailedPollCommandReportsWithTheTimerStillRunning) {
    Connect(GammaMeter());
    model.SetTimer(ID_REFRESH_TIMER, 1000);
    drives.Fail('E', DriveOp::OpenForWrite);
    dlg.RefreshPanel();
    EXPECT_EQ(model.Count(Op::KillTimer), 0u);
    EXPECT_TRUE(model.TimerRunning(ID_REFRESH_TIMER));
    ASSERT_EQ(model.Boxes().size(), 1u);
    EXPECT_EQ(model.Boxes()[0].text, text::kLinkLost);
    EXPECT_EQ(model.Result(), kResultCancel);
}

TEST_F(PanelTest, EditingFlagsHoldTheClockRowAndTheThresholdTexts) {
    Connect(GammaMeter());
    dlg.RefreshPanel();
    // Stands for a user halfway through typing; an unwanted refresh would replace this text.
    model.Type(IDC_HOUR, "1");
    model.Type(IDC_THRESHOLD, "2");
    const struct {
        int editingClock;
        int editingThreshold;
    } cases[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
    // Each flag is tried alone, then both, then neither, to show that one doesn't hold the other's
    // controls. The log is cleared on each pass, so Wrote speaks of that refresh alone, and the
    // reading is written in all four.
    for (const auto& c : cases) {
        dlg.m_bEditingClock = c.editingClock;
        dlg.m_bEditingThreshold = c.editingThreshold;
        model.ClearLog();
        dlg.RefreshPanel();
        for (int id : kClockRow) EXPECT_EQ(model.Wrote(id), c.editingClock == 0) << id;
        for (int id : kThresholdTexts) EXPECT_EQ(model.Wrote(id), c.editingThreshold == 0) << id;
        EXPECT_TRUE(model.Wrote(IDC_VALUE));
    }
    // The flags clear at the end of the table: the first refresh after rewrote both.
    EXPECT_EQ(model.Text(IDC_HOUR), "07");
    EXPECT_EQ(model.Text(IDC_THRESHOLD), "0.30");
}

TEST_F(PanelTest, ExactlyOneOfResetDoseAndSubtractBackgroundShowsInEveryMode) {
    // 7 and -1 are no known modes and are laid out like the ones other than dose. With no link up,
    // no poll overwrites the mode set here.
    for (int mode : {MODE_SEARCH, MODE_GAMMA, MODE_DOSE, MODE_ALPHA, MODE_BETA, 7, -1}) {
        dlg.m_nMode = mode;
        dlg.RefreshPanel();
        const bool dose = mode == MODE_DOSE;
        EXPECT_EQ(model.Visible(IDC_RESET_DOSE), dose) << mode;
        EXPECT_EQ(model.Visible(IDC_SUBTRACT_BG), !dose) << mode;
        EXPECT_EQ(model.Visible(IDC_BACKGROUND), !dose) << mode;
        EXPECT_EQ(model.Visible(IDC_BACKGROUND_UNIT), !dose) << mode;
    }
}

// Starts in gamma mode so that the background texts have something to keep, then goes to dose mode
// and on to search mode, where they are written again.
TEST_F(PanelTest, DoseModeLeavesTheHiddenBackgroundTextsAsTheyWere) {
    Connect(GammaMeter());
    dlg.RefreshPanel();
    Serve(GammaMeter().Set('S', "2").Set('s', "0.0011").Set('b', "5000").Set('a', "3600"));
    model.ClearLog();
    dlg.RefreshPanel();
    EXPECT_EQ(model.Count(Op::SetText, IDC_BACKGROUND), 0u);
    EXPECT_EQ(model.Count(Op::SetText, IDC_BACKGROUND_UNIT), 0u);
    EXPECT_FALSE(model.Visible(IDC_BACKGROUND));
    EXPECT_EQ(model.Text(IDC_BACKGROUND), "0.50");
    EXPECT_EQ(model.Text(IDC_BACKGROUND_UNIT), "мкЗв/ч");
    // 5000 мкЗв is shown as 5.00 мЗв, and the accumulation time of 3600 seconds as 01:00 in hours
    // and minutes.
    EXPECT_EQ(model.Text(IDC_VALUE), "5.00");
    EXPECT_EQ(model.Text(IDC_VALUE_UNIT), "мЗв");
    EXPECT_EQ(model.Text(IDC_AUX), "01:00");
    // The check box follows the background in dose mode too, hidden as it is.
    EXPECT_TRUE(model.Checked(IDC_SUBTRACT_BG));

    // A background of 0.001 clears the check box, while the 0.0011 served above set it, so the
    // limit lies between the two and 0.001 itself counts as no background.
    Serve(GammaMeter().Set('S', "0").Set('s', "0.001"));
    dlg.RefreshPanel();
    EXPECT_TRUE(model.Visible(IDC_BACKGROUND));
    EXPECT_EQ(model.Text(IDC_BACKGROUND), "0");
    EXPECT_EQ(model.Text(IDC_BACKGROUND_UNIT), "1/мин");
    EXPECT_FALSE(model.Checked(IDC_SUBTRACT_BG));
}

TEST_F(PanelTest, AModeOutsideTheFiveKeepsItsTextsAndEmptiesTheBar) {
    Connect(GammaMeter());
    dlg.RefreshPanel();
    Serve(GammaMeter().Set('S', "7"));
    model.ClearLog();
    dlg.RefreshPanel();
    for (int id : {IDC_VALUE, IDC_VALUE_UNIT, IDC_BACKGROUND, IDC_BACKGROUND_UNIT, IDC_THRESHOLD,
                   IDC_THRESHOLD_UNIT, IDC_SCALE_MAX}) {
        // Counting writes, not comparing texts, shows that these controls weren't touched at all,
        // even with the same words.
        EXPECT_EQ(model.Count(Op::SetText, id), 0u) << id;
    }
    EXPECT_EQ(model.Text(IDC_VALUE), "12.3");
    EXPECT_EQ(model.Control(IDC_PROGRESS).position, 0);
    EXPECT_EQ(model.Text(IDC_AUX), "37%");
    EXPECT_EQ(model.Items(IDC_MODE).size(), 5u);
    // The list keeps its five rows but none is selected, since no row stands for mode 7.
    EXPECT_EQ(model.Selection(IDC_MODE), -1);
}

TEST_F(PanelTest, TheScaleLabelShowsTheTemplateTextOnlyUntilTheFirstRefresh) {
    // Read before any refresh, so this is the text the model starts with, not one worked out from
    // a threshold.
    EXPECT_EQ(model.Text(IDC_SCALE_MAX), "3000 мкЗв/ч");
    Connect(GammaMeter());
    dlg.RefreshPanel();
    EXPECT_EQ(model.Text(IDC_SCALE_MAX), "0.30 мкЗв/ч");
}

// The first refresh fills the lists and settings. The log is cleared after it, so the counts below
// cover the two repeats.
TEST_F(PanelTest, AnUnchangedMeterRefillsNoListAndRewritesNoSetting) {
    Connect(GammaMeter());
    dlg.RefreshPanel();
    model.ClearLog();
    dlg.RefreshPanel();
    dlg.RefreshPanel();
    EXPECT_EQ(model.Count(Op::ResetList), 0u);
    EXPECT_EQ(model.Count(Op::InsertItem), 0u);
    EXPECT_EQ(model.Count(Op::SelectItem), 0u);
    for (int id : kSettingControls) EXPECT_FALSE(model.Wrote(id)) << id;
    // The measurement texts are written on every refresh all the same.
    EXPECT_EQ(model.Count(Op::SetText, IDC_VALUE), 2u);
}

// Readings and thresholds far beyond any meter's: the bar and every text stay defined (the
// asan preset's UBSan stops on any double-to-int overflow).
TEST_F(PanelTest, ExtremeValuesGiveDefinedTextsAndBarPositions) {
    // The smallest positive double. Dividing an ordinary reading by it overflows to infinity,
    // which must not reach a conversion to int.
    const double tiny = DBL_TRUE_MIN;
    // bar is the position handed to the control and shown is what the control displays, so INT_MIN
    // appears as 0. Readings at or above their threshold give 100, even where the threshold is
    // zero or negative. A huge negative reading against a positive threshold gives INT_MIN, but
    // against -1 the quotient is positive and gives 100.
    const struct {
        int mode;
        double reading;
        double threshold;
        int bar;
        int shown;
    } cases[] = {
        {MODE_GAMMA, 1.7e308, 1, 100, 100},          {MODE_GAMMA, -1.7e308, 1, INT_MIN, 0},
        {MODE_GAMMA, 1.7e308, 0, 100, 100},          {MODE_DOSE, 1.7e308, tiny, 100, 100},
        {MODE_DOSE, -1.7e308, -1, 100, 100},         {MODE_BETA, -1.7e308, tiny, INT_MIN, 0},
        {MODE_ALPHA, 1.7e308, -1.7e308, 100, 100},   {MODE_SEARCH, 1.7e308, 1.7e308, 100, 100},
        {MODE_SEARCH, -1.7e308, 1e-300, INT_MIN, 0}, {MODE_SEARCH, 1, tiny, 100, 100},
    };
    for (const auto& c : cases) {
        dlg.m_nMode = c.mode;
        // Every mode's reading and threshold gets the same pair, so whichever mode the row picks
        // meets the extreme values.
        dlg.m_dDoseRate = dlg.m_dDose = dlg.m_dBetaFlux = dlg.m_dAlphaFlux = dlg.m_dCountRate =
            c.reading;
        dlg.m_dGammaThr = dlg.m_dDoseThr = dlg.m_dBetaThr = dlg.m_dAlphaThr = dlg.m_dSearchThr =
            c.threshold;
        // Background, coefficients and corrections are made extreme as well, since an overflow in
        // any of them could spoil a text while the bar stays right.
        dlg.m_dAccumTime = dlg.m_dPercent = dlg.m_dBackground = c.reading;
        dlg.m_dAlphaCoef = dlg.m_dBetaCoef = dlg.m_dGammaCoef = c.reading;
        dlg.m_dCorrExp = dlg.m_dCorrGain = c.reading;
        dlg.m_nKind = 4;
        dlg.RefreshPanel();
        EXPECT_EQ(model.Control(IDC_PROGRESS).position, c.bar) << c.mode << " " << c.reading;
        EXPECT_EQ(model.ShownPosition(IDC_PROGRESS), c.shown) << c.mode << " " << c.reading;
        EXPECT_FALSE(model.Text(IDC_VALUE).empty());
        EXPECT_FALSE(model.Text(IDC_AUX).empty());
    }
}

// The reading turns red while bit 0 of the status bits is set; the window hears of it only
// when that bit changes, not on every refresh, and no other bit raises it.
TEST_F(PanelTest, TheReadingShowsTheAlarmWhileTheMeterReportsIt) {
    Connect(GammaMeter().Set('h', "0"));
    // Bits are traced by value: "3" keeps bit 0, so nothing is sent; "2" drops it and the alarm
    // ends; "5" sets it again together with bit 2. The meter connects with "0", so the first step
    // changes nothing.
    const struct {
        const char* bits;
        bool alarm;
        std::size_t requests;  // ShowAlarm calls made by this refresh
    } steps[] = {
        {"0", false, 0}, {"1", true, 1},  {"1", true, 0}, {"3", true, 0},
        {"2", false, 1}, {"2", false, 0}, {"5", true, 1}, {"0", false, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.bits);
        Serve(GammaMeter().Set('h', step.bits));
        model.ClearLog();
        dlg.RefreshPanel();
        EXPECT_EQ(model.Count(Op::ShowAlarm), step.requests);
        // The same number with and without the id shows that no other control was sent an alarm
        // request.
        EXPECT_EQ(model.Count(Op::ShowAlarm, IDC_VALUE), step.requests);
        EXPECT_EQ(model.Alarmed(IDC_VALUE), step.alarm);
    }
}

}  // namespace
}  // namespace pelmar
