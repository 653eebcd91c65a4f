// The panel model behaves as the window does where the panel's tests rely on it: template
// state, list and bar rules, focus rules, scripted questions and the end of the dialog.
#include "panel/testing/panel_model.h"

#include "panel/control_ids.h"
#include "support/panel_rig.h"
#include "support/window_contract.h"

namespace pelmar {
namespace {

TEST(PanelModel, StartsAsTheTemplateCreatesTheControls) {
    PanelModel model;
    const DialogTemplate& panel = PanelTemplate();
    for (std::size_t i = 0; i < panel.controlCount; ++i) {
        const ControlTemplate& t = panel.controls[i];
        ASSERT_TRUE(model.Has(t.id)) << t.id;
        EXPECT_EQ(model.Control(t.id).kind, t.kind) << t.id;
        EXPECT_EQ(model.Text(t.id), t.text) << t.id;
    }
    EXPECT_FALSE(model.Visible(IDOK));
    EXPECT_TRUE(model.Visible(IDCANCEL));
    EXPECT_EQ(model.Caption(), panel.caption);
    EXPECT_EQ(model.Focused(), kWindowId);
}

// What the model shows is what its controls hold.
class ModelShows : public ShownControls {
public:
    explicit ModelShows(PanelModel& model) : m_model(model) {}
    int BarPosition(int id) override { return m_model.ShownPosition(id); }
    std::vector<std::string> ListItems(int id) override { return m_model.Items(id); }
    std::string Text(int id) override { return m_model.Text(id); }
    std::string Caption() override { return m_model.Caption(); }
    bool Checked(int id) override { return m_model.Checked(id); }
    void Type(int id, const std::string& text) override { EXPECT_TRUE(m_model.Type(id, text)); }

private:
    PanelModel& m_model;
};

// Bound to a dialog, so that the operator may type into it.
TEST_F(PanelTest, TheModelKeepsTheWindowContract) {
    ModelShows shown(model);
    const std::vector<std::string> bar = BarContractBreaches(model, shown, IDC_PROGRESS);
    EXPECT_TRUE(bar.empty()) << Joined(bar);
    const std::vector<std::string> list = ListContractBreaches(model, shown, IDC_VOICE);
    EXPECT_TRUE(list.empty()) << Joined(list);
    const std::vector<std::string> texts = TextContractBreaches(model, shown);
    EXPECT_TRUE(texts.empty()) << Joined(texts);
}

// The panel's tests read the position the readout asked for, before the bar clamps it.
TEST(PanelModel, KeepsTheBarPositionAsGiven) {
    PanelModel model;
    model.SetRange(IDC_PROGRESS, 0, 100);
    for (const BarCase& c : kBarCases) {
        model.SetPos(IDC_PROGRESS, c.position);
        EXPECT_EQ(model.Control(IDC_PROGRESS).position, c.position) << c.name;
    }
}

TEST(PanelModel, AnUnknownIdIsRecordedAsStray) {
    PanelModel model;
    model.SetText(4242, "x");
    EXPECT_EQ(model.StrayIds(), (std::set<int>{4242}));
    EXPECT_FALSE(model.Has(4242));
}

TEST(PanelModel, QuestionsTakeScriptedAnswersAndUnscriptedOnesAnswerNo) {
    PanelModel model;
    model.ScriptAnswer(true);
    EXPECT_TRUE(model.AskYesNo("first"));
    EXPECT_FALSE(model.AskYesNo("second"));
    model.MessageBox("note");
    ASSERT_EQ(model.Boxes().size(), 3u);
    EXPECT_TRUE(model.Boxes()[0].scripted);
    EXPECT_FALSE(model.Boxes()[1].scripted);
    EXPECT_FALSE(model.Boxes()[1].answer);
    EXPECT_FALSE(model.Boxes()[2].question);
}

TEST(PanelModel, TimersRunUntilKilledAndTheFirstEndCounts) {
    PanelModel model;
    model.SetTimer(ID_REFRESH_TIMER, 1000);
    EXPECT_EQ(model.TimerPeriod(ID_REFRESH_TIMER), 1000);
    model.KillTimer(ID_REFRESH_TIMER);
    EXPECT_FALSE(model.TimerRunning(ID_REFRESH_TIMER));
    model.EndDialog(kResultCancel);
    model.EndDialog(kResultOk);
    EXPECT_EQ(model.Result(), kResultCancel);
}

TEST_F(PanelTest, TheOperatorReachesOnlyVisibleEnabledControlsOfTheRightKind) {
    model.Enable(IDC_BACKLIGHT, false);
    EXPECT_FALSE(model.Click(IDC_BACKLIGHT));
    EXPECT_FALSE(model.Checked(IDC_BACKLIGHT));
    EXPECT_FALSE(model.Click(IDOK));  // hidden
    EXPECT_FALSE(model.Focus(IDC_BACKLIGHT));
    EXPECT_FALSE(model.Focus(IDC_VALUE));  // a static text takes no focus
    EXPECT_FALSE(model.Pick(IDC_THRESHOLD, 0));
    EXPECT_FALSE(model.Type(IDC_MODE, "x"));
    EXPECT_EQ(model.Focused(), kWindowId);

    EXPECT_TRUE(model.Click(IDC_CLICKS));  // an automatic check box toggles itself
    EXPECT_TRUE(model.Checked(IDC_CLICKS));
    EXPECT_EQ(model.Focused(), IDC_CLICKS);
    model.ClearLog();
    EXPECT_TRUE(model.Type(IDC_THRESHOLD, "12"));
    EXPECT_EQ(model.Text(IDC_THRESHOLD), "12");
    EXPECT_EQ(model.Focused(), IDC_CLICKS);  // typing moves no focus
    EXPECT_TRUE(model.Log().empty());        // nor is it a panel operation
}

TEST_F(PanelTest, HidingTheFocusedControlTakesTheFocusAway) {
    ASSERT_TRUE(model.Focus(IDC_RESET_DOSE));
    model.Show(IDC_RESET_DOSE, false);
    EXPECT_EQ(model.Focused(), kWindowId);
}

TEST_F(PanelTest, NoOperatorActionReachesAnEndedDialog) {
    model.EndDialog(kResultOk);
    EXPECT_FALSE(model.Click(IDC_CLICKS));
    EXPECT_FALSE(model.Focus(IDC_THRESHOLD));
    EXPECT_FALSE(model.Close());
    EXPECT_FALSE(model.Checked(IDC_CLICKS));
}

// The threshold commit's refresh rewrites the clock row only if the clock field has not yet
// announced its focus: the edit losing the focus must report before the one gaining it.
TEST_F(PanelTest, TheEditLosingTheFocusReportsBeforeTheOneGainingIt) {
    Connect(StatusRecord::Full().Set('S', "1"));
    ASSERT_TRUE(model.Focus(IDC_THRESHOLD));
    EXPECT_EQ(dlg.m_bEditingThreshold, 1);
    model.ClearLog();
    ASSERT_TRUE(model.Focus(IDC_HOUR));
    EXPECT_EQ(dlg.m_bEditingThreshold, 0);
    EXPECT_EQ(dlg.m_bEditingClock, 1);
    EXPECT_TRUE(model.Wrote(IDC_HOUR));
    EXPECT_EQ(model.Focused(), IDC_HOUR);
}

TEST_F(PanelTest, EscapeAndTheCloseBoxDoWhatTheExitButtonDoes) {
    PanelRig escaped;
    PanelRig closed;
    for (PanelRig* rig : {static_cast<PanelRig*>(this), &escaped, &closed}) {
        rig->Connect(StatusRecord::Full());
    }
    ASSERT_TRUE(model.Click(IDCANCEL));
    ASSERT_TRUE(escaped.model.PressKey(Key::Escape));
    ASSERT_TRUE(closed.model.Close());
    for (PanelRig* rig : {&escaped, &closed}) {
        EXPECT_EQ(rig->drives.CommandsWritten('E'), drives.CommandsWritten('E'));
        EXPECT_EQ(rig->model.Result(), model.Result());
        EXPECT_TRUE(rig->model.Ended());
    }
}

}  // namespace
}  // namespace pelmar
