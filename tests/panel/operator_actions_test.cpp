// The operator's buttons, lists and check boxes against the panel model and a fake meter:
// what each sends, in which order, and that the panel then shows the meter's answer.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "panel/control_ids.h"
#include "panel/texts.h"
#include "res/icon.h"
#include "support/panel_rig.h"

namespace pelmar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

bool RefreshedLast(const PanelRig& panel) {
    const Commands all = panel.SentWithPolls();
    return !all.empty() && all.back() == "2";
}

struct ButtonCase {
    const char* what;
    const char* mode;  // the meter's mode: the reset button shows in dose mode only
    int control;
    std::optional<bool> answer;  // the operator's answer to the question, if one is asked
    const char* question;
    Commands expected;
};

TEST(OperatorActions, ButtonsSendTheirCommandAndRefresh) {
    const ButtonCase cases[] = {
        {"reset dose, Yes", "2", IDC_RESET_DOSE, true, text::kAskResetDose, {"d"}},
        {"reset dose, No", "2", IDC_RESET_DOSE, false, text::kAskResetDose, {}},
        {"clear log, Yes", "1", IDC_CLEAR_LOG, true, text::kAskClearLog, {"e"}},
        {"clear log, No", "1", IDC_CLEAR_LOG, false, text::kAskClearLog, {}},
        {"write log, without asking", "1", IDC_WRITE_LOG, std::nullopt, nullptr, {"V"}},
    };
    for (const auto& c : cases) {
        auto panel = PanelRig::Attached(Meter().Set('S', c.mode));
        if (c.answer) panel->model.ScriptAnswer(*c.answer);
        ASSERT_TRUE(panel->model.Click(c.control)) << c.what;
        EXPECT_EQ(panel->Sent(), c.expected) << c.what;
        EXPECT_TRUE(RefreshedLast(*panel)) << c.what;
        const auto& boxes = panel->model.Boxes();
        if (c.question == nullptr) {
            EXPECT_THAT(boxes, IsEmpty()) << c.what;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << c.what;
            EXPECT_EQ(boxes[0].text, c.question) << c.what;
            EXPECT_TRUE(boxes[0].question) << c.what;
            EXPECT_TRUE(boxes[0].scripted) << c.what;
        }
        EXPECT_FALSE(panel->model.Ended()) << c.what;
    }
}

struct SettingCase {
    const char* what;
    StatusRecord meter;
    int control;
    int pick;  // the index picked in a list; a check box is clicked instead
    Commands expected;
};

constexpr int kClick = -1000;

TEST(OperatorActions, ListsAndCheckBoxesReconcileTheirSetting) {
    const SettingCase cases[] = {
        {"mode Гамма, already the meter's", Meter(), IDC_MODE, 0, {}},
        {"mode Доза", Meter(), IDC_MODE, 1, {"S2"}},
        {"mode Бета", Meter(), IDC_MODE, 2, {"S4"}},
        {"mode Альфа", Meter(), IDC_MODE, 3, {"S3"}},
        {"mode Поиск", Meter(), IDC_MODE, 4, {"S0"}},
        {"mode list left without a selection asks for gamma",
         Meter().Set('S', "2"),
         IDC_MODE,
         9,
         {"S1"}},
        {"log interval 30 min", Meter(), IDC_LOG_INTERVAL, 3, {"R3"}},
        {"log interval as the meter has it", Meter(), IDC_LOG_INTERVAL, 2, {}},
        {"log interval list without a selection", Meter(), IDC_LOG_INTERVAL, 9, {}},
        {"voice 60 s with clicks on", Meter().Set('O', "129"), IDC_VOICE, 2, {"O130"}},
        {"voice keeps only the click bit", Meter().Set('O', "134"), IDC_VOICE, 1, {"O129"}},
        {"voice off with clicks off", Meter().Set('O', "1"), IDC_VOICE, 0, {"O0"}},
        {"voice list without a selection", Meter(), IDC_VOICE, 9, {}},
        {"clicks cleared", Meter().Set('O', "131"), IDC_CLICKS, kClick, {"O3"}},
        {"clicks ticked", Meter().Set('O', "3"), IDC_CLICKS, kClick, {"O131"}},
        {"backlight ticked", Meter().Set('q', "0"), IDC_BACKLIGHT, kClick, {"U1"}},
        {"backlight cleared", Meter().Set('q', "2"), IDC_BACKLIGHT, kClick, {"U0"}},
        {"background taken at 2.5 per second",
         Meter().Set('s', "0").Set('c', "2.5"),
         IDC_SUBTRACT_BG,
         kClick,
         {"P2.500000"}},
        {"background cleared", Meter().Set('s', "0.25"), IDC_SUBTRACT_BG, kClick, {"P0.0"}},
    };
    for (const auto& c : cases) {
        auto panel = PanelRig::Attached(c.meter);
        const bool acted =
            c.pick == kClick ? panel->model.Click(c.control) : panel->model.Pick(c.control, c.pick);
        ASSERT_TRUE(acted) << c.what;
        EXPECT_EQ(panel->Sent(), c.expected) << c.what;
        EXPECT_TRUE(RefreshedLast(*panel)) << c.what;
    }
}

// The subtract-background box follows the meter, not the click: a meter that keeps its
// background at 0 leaves the box unchecked after the refresh.
TEST(OperatorActions, SubtractBackgroundBoxFollowsTheMeter) {
    auto panel = PanelRig::Attached(Meter().Set('s', "0"));
    ASSERT_FALSE(panel->model.Checked(IDC_SUBTRACT_BG));
    ASSERT_TRUE(panel->model.Click(IDC_SUBTRACT_BG));
    EXPECT_FALSE(panel->model.Checked(IDC_SUBTRACT_BG));
}

// Other pending settings go out with the list's own: the meter switched itself from gamma
// to dose, and turning the clicks on also sets it back to gamma, mode last.
TEST(OperatorActions, ActionAlsoSendsWhatTheMeterChangedByItself) {
    auto panel = PanelRig::Attached(Meter().Set('O', "3"));
    panel->Serve(Meter().Set('O', "3").Set('S', "2"));
    panel->dlg.RefreshPanel();
    ASSERT_TRUE(panel->model.Click(IDC_CLICKS));
    EXPECT_THAT(panel->Sent(), ElementsAre("O131", "S1"));
}

// The field shows a meter threshold rounded (two decimals in gamma, whole elsewhere). An
// action that never touched the field must not send that rounded text back as the new
// threshold; a threshold the operator does type still goes out.
TEST(OperatorActions, RoundedThresholdShownIsNotSentBack) {
    const struct {
        const char* what;
        StatusRecord meter;
        const char* typed;  // nullptr: the field keeps what the refresh wrote
        Commands expected;
    } cases[] = {
        {"dose 40.4 shown as 40", Meter().Set('S', "2").Set('D', "40.4"), nullptr, {"O3"}},
        {"dose 0.5 shown as 0", Meter().Set('S', "2").Set('D', "0.5"), nullptr, {"O3"}},
        {"gamma 0.305 shown as 0.30", Meter().Set('C', "0.305"), nullptr, {"O3"}},
        {"alpha 12.7 shown as 13", Meter().Set('S', "3").Set('A', "12.7"), nullptr, {"O3"}},
        {"dose 40.4, operator types 41",
         Meter().Set('S', "2").Set('D', "40.4"),
         "41",
         {"D41.000000", "O3"}},
    };
    for (const auto& c : cases) {
        auto panel = PanelRig::Attached(c.meter);
        if (c.typed != nullptr) {
            ASSERT_TRUE(panel->model.Focus(IDC_THRESHOLD)) << c.what;
            ASSERT_TRUE(panel->model.Type(IDC_THRESHOLD, c.typed)) << c.what;
        }
        ASSERT_TRUE(panel->model.Click(IDC_CLICKS)) << c.what;
        EXPECT_EQ(panel->Sent(), c.expected) << c.what;
    }
}

// A new mode: the threshold typed for the mode being left goes first, then the mode.
TEST(OperatorActions, ModePickSendsTheLeftModesThresholdFirst) {
    auto panel = PanelRig::Attached(Meter());
    ASSERT_TRUE(panel->model.Type(IDC_THRESHOLD, "5"));
    ASSERT_TRUE(panel->model.Pick(IDC_MODE, 2));
    EXPECT_THAT(panel->Sent(), ElementsAre("C5.000000", "S4"));
}

// The hidden OK can only come from the window itself: it applies, refreshes, stays open.
TEST(OperatorActions, HiddenOkAppliesAndKeepsThePanelOpen) {
    auto panel = PanelRig::Attached(Meter());
    ASSERT_TRUE(panel->model.Type(IDC_THRESHOLD, "7"));
    EXPECT_TRUE(panel->dlg.OnNotify(Notification::Clicked, IDOK));
    EXPECT_THAT(panel->Sent(), ElementsAre("C7.000000"));
    EXPECT_TRUE(RefreshedLast(*panel));
    EXPECT_FALSE(panel->model.Ended());
}

// Both commands carry one reading of the PC clock: a clock that passes midnight between
// two readings must not split the date from the time.
TEST(OperatorActions, SetClockSendsOneReadingOfThePcClock) {
    auto panel = PanelRig::Attached(Meter());
    panel->clock.Script({{2024, 12, 31, 23, 59, 59}, {2025, 1, 1, 0, 0, 0}});
    ASSERT_TRUE(panel->model.Click(IDC_SET_CLOCK));
    EXPECT_THAT(panel->Sent(), ElementsAre("u24,12,31\r", "t23,59,59\r"));
    EXPECT_TRUE(RefreshedLast(*panel));
}

struct ExitCase {
    const char* what;
    std::function<bool(PanelModel&)> act;
};

const ExitCase kExits[] = {
    {"the Выход button", [](PanelModel& m) { return m.Click(IDCANCEL); }},
    {"Escape", [](PanelModel& m) { return m.PressKey(Key::Escape); }},
    {"the close box", [](PanelModel& m) { return m.Close(); }},
};

TEST(ExitAction, SwitchesTheLinkOffAndEndsThePanel) {
    for (const auto& c : kExits) {
        auto panel = PanelRig::Attached(Meter());
        ASSERT_TRUE(c.act(panel->model)) << c.what;
        EXPECT_THAT(panel->SentWithPolls(), ElementsAre("Z", "l0", "a")) << c.what;
        EXPECT_TRUE(panel->model.Ended()) << c.what;
        EXPECT_EQ(panel->model.Result(), kResultOk) << c.what;
        EXPECT_EQ(panel->dlg.IoBlock(), nullptr) << c.what;
        EXPECT_EQ(panel->dlg.m_bLinkDown, 1) << c.what;
    }
}

TEST(ExitAction, WithTheLinkDownSendsNothing) {
    for (const auto& c : kExits) {
        auto panel = PanelRig::Attached(Meter());
        panel->dlg.m_bLinkDown = 1;
        ASSERT_TRUE(c.act(panel->model)) << c.what;
        EXPECT_THAT(panel->SentWithPolls(), IsEmpty()) << c.what;
        EXPECT_TRUE(panel->model.Ended()) << c.what;
        EXPECT_EQ(panel->dlg.IoBlock(), nullptr) << c.what;
    }
}

// A failed "Z" ends the panel through the link failure; the two commands after it are
// skipped and the block is still released.
TEST(ExitAction, FailedFirstCommandSkipsTheRest) {
    auto panel = PanelRig::Attached(Meter());
    panel->drives.Fail(PanelRig::kLetter, DriveOp::OpenForWrite);
    ASSERT_TRUE(panel->model.Close());
    EXPECT_THAT(panel->SentWithPolls(), IsEmpty());
    ASSERT_EQ(panel->model.Boxes().size(), 1u);
    EXPECT_EQ(panel->model.Boxes()[0].text, text::kLinkLost);
    EXPECT_EQ(panel->dlg.IoBlock(), nullptr);
    EXPECT_TRUE(panel->model.Ended());
    // Ended once, as a lost link, not a second time as the operator's exit.
    EXPECT_EQ(panel->model.Count(Op::EndDialog), 1u);
    EXPECT_EQ(panel->model.Result(), kResultCancel);
}

// A tick or a queued click that still runs after the exit finds the link down and leaves
// the released block alone.
TEST(ExitAction, NothingRunsThroughTheReleasedBlock) {
    auto panel = PanelRig::Attached(Meter());
    ASSERT_TRUE(panel->model.Close());
    panel->dlg.RefreshPanel();
    panel->dlg.OnBnClickedWriteLog();
    panel->dlg.OnBnClickedSetClock();
    panel->dlg.ApplySettings();
    EXPECT_THAT(panel->SentWithPolls(), ElementsAre("Z", "l0", "a"));
    EXPECT_THAT(panel->drives.Misuses(), IsEmpty());
    EXPECT_THAT(panel->model.Boxes(), IsEmpty());
}

// A stop signal, or the close box, reaches the panel while a question is open: the exit
// runs at once, and the Yes given afterwards sends nothing through the released block.
TEST(ExitAction, AnExitWhileAQuestionIsOpenLeavesAndTheAnswerSendsNothing) {
    for (const auto& [button, mode] : {std::pair{IDC_RESET_DOSE, "2"}, {IDC_CLEAR_LOG, "1"}}) {
        SCOPED_TRACE(button);
        auto panel = PanelRig::Attached(Meter().Set('S', mode));
        panel->model.whileShown = [&] {
            EXPECT_TRUE(panel->dlg.OnNotify(Notification::Clicked, IDCANCEL));
        };
        panel->model.ScriptAnswer(true);
        ASSERT_TRUE(panel->model.Click(button));
        EXPECT_THAT(panel->SentWithPolls(), ElementsAre("Z", "l0", "a"));
        EXPECT_TRUE(panel->model.Ended());
        EXPECT_EQ(panel->model.Result(), kResultOk);
        EXPECT_EQ(panel->model.Count(Op::EndDialog), 1u);
        EXPECT_THAT(panel->drives.Misuses(), IsEmpty());
    }
}

// The window manager draws the minimised panel from the window icon; painting writes
// nothing and the drag image is that same icon.
TEST(Painting, MinimisedPanelUsesTheWindowIcon) {
    auto panel = PanelRig::Attached(Meter());
    panel->dlg.OnPaint();
    EXPECT_THAT(panel->model.Log(), IsEmpty());
    EXPECT_EQ(&panel->dlg.OnQueryDragIcon(), &MainIcon());
}

}  // namespace
}  // namespace pelmar
