// The clock row and the threshold field against the panel model: commits on the loss of
// focus, the editing flags that hold the refresh off, and Enter.
#include <array>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "panel/control_ids.h"
#include "support/panel_rig.h"

namespace pelmar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::array<int, 5> kClockFields = {IDC_HOUR, IDC_MINUTE, IDC_DAY, IDC_MONTH, IDC_YEAR};
constexpr std::array<int, 8> kClockRow = {IDC_HOUR,      IDC_TIME_SEP, IDC_MINUTE,    IDC_DAY,
                                          IDC_DATE_SEP1, IDC_MONTH,    IDC_DATE_SEP2, IDC_YEAR};

struct ClockCase {
    const char* what;
    std::array<const char*, 5> fields;  // hour, minute, day, month, year
    Commands expected;
};

TEST(ClockCommit, SendsDateThenTimeOnlyForAValidClock) {
    const ClockCase cases[] = {
        {"plain", {"7", "5", "3", "4", "9"}, {"u09,04,03\r", "t07,05,0\r"}},
        {"blanks around", {" 23", "59 ", "31", "12", "99"}, {"u99,12,31\r", "t23,59,0\r"}},
        {"hour 24", {"24", "5", "3", "4", "9"}, {}},
        {"minute -1", {"7", "-1", "3", "4", "9"}, {}},
        {"year 2024", {"7", "5", "3", "4", "2024"}, {}},
        {"month 13", {"7", "5", "3", "13", "9"}, {}},
        {"month 0", {"7", "5", "3", "0", "9"}, {}},
        {"empty day", {"7", "5", "", "4", "9"}, {}},
        {"day 0", {"7", "5", "0", "4", "9"}, {}},
        {"letters", {"7", "5x", "3", "4", "9"}, {}},
    };
    for (const auto& c : cases) {
        auto panel = PanelRig::Attached(Meter());
        PanelModel& model = panel->model;
        ASSERT_TRUE(model.Focus(IDC_HOUR)) << c.what;
        for (std::size_t i = 0; i < kClockFields.size(); ++i) {
            ASSERT_TRUE(model.Type(kClockFields[i], c.fields[i])) << c.what;
        }
        ASSERT_TRUE(model.Focus(IDC_WRITE_LOG)) << c.what;
        EXPECT_EQ(panel->Sent(), c.expected) << c.what;
        if (c.expected.empty()) {
            // Still editing: the row keeps the operator's text through the next tick.
            EXPECT_EQ(panel->dlg.m_bEditingClock, 1) << c.what;
            panel->dlg.RefreshPanel();
            for (std::size_t i = 0; i < kClockFields.size(); ++i) {
                EXPECT_EQ(model.Text(kClockFields[i]), c.fields[i]) << c.what;
            }
        } else {
            EXPECT_EQ(panel->dlg.m_bEditingClock, 0) << c.what;
            EXPECT_EQ(model.Text(IDC_HOUR), "12") << c.what << ": the row shows the meter again";
        }
    }
}

TEST(ClockCommit, DateAndTimeBlocksEndInTwoCarriageReturns) {
    auto panel = PanelRig::Attached(Meter());
    ASSERT_TRUE(panel->model.Focus(IDC_HOUR));
    const char* fields[] = {"7", "5", "3", "4", "9"};
    for (std::size_t i = 0; i < kClockFields.size(); ++i) {
        panel->model.Type(kClockFields[i], fields[i]);
    }
    ASSERT_TRUE(panel->model.Focus(IDC_WRITE_LOG));
    const std::vector<std::string> blocks = panel->drives.BlocksWritten(PanelRig::kLetter);
    std::vector<std::string> texts;
    for (const std::string& block : blocks) {
        ASSERT_EQ(block.size(), 512u);
        const std::string text = block.substr(0, block.find('\0'));
        EXPECT_EQ(block.find_first_not_of('\0', text.size()), std::string::npos);
        texts.push_back(text);
    }
    EXPECT_THAT(texts,
                testing::IsSupersetOf({"COMMANDLINE:u09,04,03\r\r", "COMMANDLINE:t07,05,0\r\r"}));
}

// Passing through the clock row without changing it leaves the meter's clock alone: no
// lost seconds, and no clock wound back to the minute the fields showed.
TEST(ClockCommit, UnchangedFieldsSendNothing) {
    const struct {
        const char* what;
        std::vector<int> focusPath;
    } cases[] = {
        {"click in and out", {IDC_MINUTE, IDC_WRITE_LOG}},
        {"tab through the row", {IDC_HOUR, IDC_MINUTE, IDC_DAY, IDC_MONTH, IDC_YEAR, IDC_MODE}},
        {"back and forth", {IDC_YEAR, IDC_DAY, IDC_YEAR, IDC_MODE}},
    };
    for (const auto& c : cases) {
        auto panel = PanelRig::Attached(Meter());
        for (int id : c.focusPath) ASSERT_TRUE(panel->model.Focus(id)) << c.what;
        EXPECT_THAT(panel->Sent(), IsEmpty()) << c.what;
        EXPECT_EQ(panel->dlg.m_bEditingClock, 0) << c.what;
    }
}

// The meter's clock runs on while a field holds the focus; leaving the row unchanged
// shows the meter's new time instead of setting the old one.
TEST(ClockCommit, UnchangedRowFollowsTheMeterAgainOnLeaving) {
    auto panel = PanelRig::Attached(Meter());
    ASSERT_TRUE(panel->model.Focus(IDC_MINUTE));
    panel->Serve(Meter().Set('t', "12,31,2"));
    panel->dlg.RefreshPanel();
    EXPECT_EQ(panel->model.Text(IDC_MINUTE), "30");
    ASSERT_TRUE(panel->model.Focus(IDC_WRITE_LOG));
    EXPECT_THAT(panel->Sent(), IsEmpty());
    EXPECT_EQ(panel->model.Text(IDC_MINUTE), "31");
}

TEST(ClockCommit, ChangedBackToWhatItShowedSendsNothing) {
    auto panel = PanelRig::Attached(Meter());
    ASSERT_TRUE(panel->model.Focus(IDC_HOUR));
    panel->model.Type(IDC_HOUR, "24");
    ASSERT_TRUE(panel->model.Focus(IDC_MINUTE));
    panel->model.Type(IDC_HOUR, "12");
    ASSERT_TRUE(panel->model.Focus(IDC_WRITE_LOG));
    EXPECT_THAT(panel->Sent(), IsEmpty());
    EXPECT_EQ(panel->dlg.m_bEditingClock, 0);
}

// Moving to the next clock field commits the row first; a failed commit keeps the row in
// editing until a later one passes, still against the texts editing began with.
TEST(ClockCommit, MovingBetweenClockFieldsCommitsFirst) {
    auto panel = PanelRig::Attached(Meter());
    PanelModel& model = panel->model;
    ASSERT_TRUE(model.Focus(IDC_HOUR));
    model.Type(IDC_HOUR, "8");
    ASSERT_TRUE(model.Focus(IDC_MINUTE));
    EXPECT_THAT(panel->Sent(), ElementsAre("u24,05,17\r", "t08,30,0\r"));
    EXPECT_EQ(panel->dlg.m_bEditingClock, 1) << "the minute field began editing again";
    ASSERT_TRUE(model.Focus(IDC_WRITE_LOG));
    EXPECT_EQ(panel->Sent().size(), 2u) << "the row was left unchanged the second time";

    ASSERT_TRUE(model.Focus(IDC_HOUR));
    model.Type(IDC_HOUR, "24");
    ASSERT_TRUE(model.Focus(IDC_DAY));
    EXPECT_EQ(panel->Sent().size(), 2u);
    model.Type(IDC_HOUR, "23");
    ASSERT_TRUE(model.Focus(IDC_WRITE_LOG));
    EXPECT_THAT(panel->Sent(),
                ElementsAre("u24,05,17\r", "t08,30,0\r", "u24,05,17\r", "t23,30,0\r"));
    EXPECT_EQ(panel->dlg.m_bEditingClock, 0);
}

// The set-clock button takes the focus from a clock field, whose commit runs first. A
// failed commit does not stop the PC clock, and the row keeps the operator's text.
TEST(ClockCommit, SetClockAfterAFailedCommitStillSendsThePcClock) {
    auto panel = PanelRig::Attached(Meter());
    panel->clock.Script({{2024, 12, 31, 23, 59, 59}});
    ASSERT_TRUE(panel->model.Focus(IDC_HOUR));
    panel->model.Type(IDC_HOUR, "24");
    ASSERT_TRUE(panel->model.Click(IDC_SET_CLOCK));
    EXPECT_THAT(panel->Sent(), ElementsAre("u24,12,31\r", "t23,59,59\r"));
    EXPECT_EQ(panel->model.Text(IDC_HOUR), "24");
}

TEST(EditingFlags, HoldTheRefreshOffTheFieldBeingEdited) {
    for (int field : kClockFields) {
        auto panel = PanelRig::Attached(Meter());
        ASSERT_TRUE(panel->model.Focus(field));
        EXPECT_EQ(panel->dlg.m_bEditingClock, 1) << "field " << field;
        panel->model.Type(field, "5");
        panel->model.ClearLog();
        panel->dlg.RefreshPanel();
        for (int id : kClockRow) EXPECT_FALSE(panel->model.Wrote(id)) << "control " << id;
        EXPECT_EQ(panel->model.Text(field), "5");
        EXPECT_TRUE(panel->model.Wrote(IDC_THRESHOLD)) << "the threshold still follows";
    }
    auto panel = PanelRig::Attached(Meter());
    ASSERT_TRUE(panel->model.Focus(IDC_THRESHOLD));
    EXPECT_EQ(panel->dlg.m_bEditingThreshold, 1);
    panel->model.Type(IDC_THRESHOLD, "77");
    panel->model.ClearLog();
    panel->dlg.RefreshPanel();
    for (int id : {IDC_THRESHOLD, IDC_THRESHOLD_UNIT, IDC_SCALE_MAX}) {
        EXPECT_FALSE(panel->model.Wrote(id)) << "control " << id;
    }
    EXPECT_EQ(panel->model.Text(IDC_THRESHOLD), "77");
    EXPECT_TRUE(panel->model.Wrote(IDC_HOUR)) << "the clock still follows";
}

TEST(ThresholdCommit, SendsANumberAndShowsTheMeterAgain) {
    const struct {
        const char* typed;
        Commands expected;
    } cases[] = {
        {"7", {"C7.000000"}},
        {"500000", {"C399999.900000"}},
        {"12,5", {"C12.500000"}},
        {"-5", {"C0.000000"}},
        {"0.30", {}},
        {"abc", {}},
        {"", {}},
        {"12abc", {}},
    };
    for (const auto& c : cases) {
        auto panel = PanelRig::Attached(Meter());
        ASSERT_TRUE(panel->model.Focus(IDC_THRESHOLD));
        panel->model.Type(IDC_THRESHOLD, c.typed);
        ASSERT_TRUE(panel->model.Focus(IDC_MODE));
        EXPECT_EQ(panel->Sent(), c.expected) << '"' << c.typed << '"';
        EXPECT_EQ(panel->dlg.m_bEditingThreshold, 0) << '"' << c.typed << '"';
        // The meter here keeps its threshold, and the field shows what it reports.
        EXPECT_EQ(panel->model.Text(IDC_THRESHOLD), "0.30") << '"' << c.typed << '"';
    }
}

// A rejected entry does not hold back what else is pending: the meter turned its
// backlight off by itself, and the operator's wish for it on still goes out.
TEST(ThresholdCommit, RejectedEntryStillReconcilesTheRest) {
    auto panel = PanelRig::Attached(Meter().Set('q', "1"));
    panel->Serve(Meter().Set('q', "0"));
    panel->dlg.RefreshPanel();
    ASSERT_TRUE(panel->model.Focus(IDC_THRESHOLD));
    panel->model.Type(IDC_THRESHOLD, "abc");
    ASSERT_TRUE(panel->model.Focus(IDC_MODE));
    EXPECT_THAT(panel->Sent(), ElementsAre("U1"));
}

TEST(EnterKey, CommitsTheFieldAndPressesNothing) {
    auto panel = PanelRig::Attached(Meter());
    ASSERT_TRUE(panel->model.Focus(IDC_THRESHOLD));
    panel->model.Type(IDC_THRESHOLD, "7");
    ASSERT_TRUE(panel->model.PressKey(Key::Return));
    EXPECT_THAT(panel->Sent(), ElementsAre("C7.000000"));
    EXPECT_EQ(panel->model.Focused(), IDC_WRITE_LOG);
    EXPECT_FALSE(panel->model.Ended());

    ASSERT_TRUE(panel->model.Focus(IDC_HOUR));
    panel->model.Type(IDC_HOUR, "8");
    ASSERT_TRUE(panel->model.PressKey(Key::Return));
    EXPECT_THAT(panel->Sent(), ElementsAre("C7.000000", "u24,05,17\r", "t08,30,0\r"));
}

// Kinds 1, 6 and 7 have no write-to-log button: Enter must still commit the field.
TEST(EnterKey, CommitsAlsoWhenTheWriteLogButtonIsDisabled) {
    auto panel = PanelRig::Attached(Meter());
    panel->model.Enable(IDC_WRITE_LOG, false);
    ASSERT_TRUE(panel->model.Focus(IDC_THRESHOLD));
    panel->model.Type(IDC_THRESHOLD, "7");
    ASSERT_TRUE(panel->model.PressKey(Key::Return));
    EXPECT_THAT(panel->Sent(), ElementsAre("C7.000000"));
    EXPECT_EQ(panel->dlg.m_bEditingThreshold, 0);
    EXPECT_NE(panel->model.Focused(), IDC_THRESHOLD);
}

TEST(EnterKey, OnTheWriteLogButtonDoesNothing) {
    auto panel = PanelRig::Attached(Meter());
    ASSERT_TRUE(panel->model.Focus(IDC_WRITE_LOG));
    ASSERT_TRUE(panel->model.PressKey(Key::Return));
    EXPECT_THAT(panel->SentWithPolls(), IsEmpty());
    EXPECT_EQ(panel->model.Focused(), IDC_WRITE_LOG);
}

TEST(EnterKey, OtherKeysGoToTheDialogManager) {
    auto panel = PanelRig::Attached(Meter());
    EXPECT_FALSE(panel->dlg.PreTranslateMessage(Key::Escape));
    EXPECT_FALSE(panel->dlg.PreTranslateMessage(Key::Other));
    EXPECT_THAT(panel->model.Log(), IsEmpty());
}

}  // namespace
}  // namespace pelmar
