// The modal run's order over a window that records its primitives, and the gate between a
// window's events and the dialog.
#include "app/modal_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "res/control_ids.h"
#include "support/panel_rig.h"

namespace pelmar {
namespace {

// Each primitive as a word, over the panel model the dialog acts on.
class RecordingWindow final : public ModalWindow {
public:
    explicit RecordingWindow(PanelModel& model) : m_model(model) {}

    // The model is attached even when creates is false, so RunModal learns of the failure from the
    // returned flag alone.
    bool CreateHidden(CPelmarDlg& dialog) override {
        calls.push_back("create");
        m_model.Attach(dialog);
        return creates;
    }
    // Being const, this cannot add a word to calls, so the search for the first focus leaves no
    // trace in the order the tests compare.
    bool CanTakeFocus(int id) const override { return m_model.Visible(id) && m_model.Enabled(id); }
    void FocusFirst(int id) override { calls.push_back("focus " + std::to_string(id)); }
    // The connect sets its timer as its last step, so exactly one SetTimer in the log means that
    // OnInitDialog got to its end. Otherwise the other word is recorded and the comparison of
    // calls fails.
    void CentreOnScreen() override {
        // What OnInitDialog sets up is there before the panel is placed and shown.
        calls.push_back(m_model.Count(Op::SetTimer) == 1 ? "centre" : "centre before the start");
    }
    void ShowActive() override { calls.push_back("show"); }
    // The result is read after loop has run, since the click made there is what ends the dialog.
    // An empty std::function throws when called, hence the test first.
    int RunLoop() override {
        calls.push_back("loop");
        if (loop) loop();
        return m_model.Result();
    }
    bool Ended() const override { return m_model.Ended(); }
    int Result() const override { return m_model.Result(); }
    void Finish() override { calls.push_back("finish"); }

    std::vector<std::string> calls;
    bool creates = true;
    std::function<void()> loop;

private:
    PanelModel& m_model;
};

using Calls = std::vector<std::string>;

TEST(ModalRun, InitialisesHiddenThenCentresShowsFocusesAndLoops) {
    PanelRig rig;
    rig.drives.AddMeter(PanelRig::kLetter, Meter().Text());
    RecordingWindow window(rig.model);
    window.loop = [&] { rig.dlg.OnNotify(Notification::Clicked, IDCANCEL); };
    EXPECT_EQ(RunModal(rig.dlg, window, PanelTemplate()), kResultOk);
    EXPECT_EQ(window.calls, (Calls{"create", "centre", "show",
                                   "focus " + std::to_string(IDC_WRITE_LOG), "loop", "finish"}));
}

// No meter: the dialog ends during OnInitDialog, and the panel is never shown.
TEST(ModalRun, ADialogEndedWhileItInitialisesIsNeverShown) {
    PanelRig rig;
    RecordingWindow window(rig.model);
    EXPECT_EQ(RunModal(rig.dlg, window, PanelTemplate()), IDCANCEL);
    EXPECT_EQ(window.calls, (Calls{"create", "finish"}));
}

// A meter is present, so the empty list of commands shows that the dialog did not start, not that
// there was nothing to talk to. "finish" still follows the failed "create".
TEST(ModalRun, AWindowThatCannotBeMadeRunsNothingOfTheDialog) {
    PanelRig rig;
    rig.drives.AddMeter(PanelRig::kLetter, Meter().Text());
    RecordingWindow window(rig.model);
    window.creates = false;
    EXPECT_EQ(RunModal(rig.dlg, window, PanelTemplate()), -1);
    EXPECT_EQ(window.calls, (Calls{"create", "finish"}));
    EXPECT_TRUE(rig.model.Log().empty()) << "OnInitDialog ran";
    EXPECT_TRUE(rig.SentWithPolls().empty());
}

// The dialog is not started here: the search needs just the template's order and the window's
// answer for each control.
TEST(ModalRun, TheFirstFocusSkipsWhatCannotTakeIt) {
    PanelRig rig;
    RecordingWindow window(rig.model);
    EXPECT_EQ(FirstTabStop(PanelTemplate(), window), IDC_WRITE_LOG);
    rig.model.Enable(IDC_WRITE_LOG, false);
    EXPECT_EQ(FirstTabStop(PanelTemplate(), window), IDC_CLEAR_LOG);
}

// --- the gate

TEST(ModalGate, NothingReachesADialogBeforeItIsBoundOrAfterItHasEnded) {
    PanelRig rig;
    ASSERT_TRUE(rig.Start());
    ModalGate gate;
    EXPECT_FALSE(gate.Live());
    gate.Tick(ID_REFRESH_TIMER);
    gate.Notify(Notification::Clicked, IDCANCEL);
    EXPECT_FALSE(gate.OfferKey(Key::Escape));
    EXPECT_TRUE(rig.SentWithPolls().empty());

    gate.Begin(rig.dlg);
    gate.Tick(ID_REFRESH_TIMER);
    EXPECT_EQ(rig.SentWithPolls(), Commands{"2"});

    // The dialog itself has not ended at this point, so it is the gate that holds the events back.
    // A click let through would add Z, l0 and a to the list, as Escape does in the next test.
    gate.End(kResultOk);
    gate.Tick(ID_REFRESH_TIMER);
    gate.Notify(Notification::Clicked, IDCANCEL);
    EXPECT_FALSE(gate.OfferKey(Key::Escape));
    EXPECT_EQ(rig.SentWithPolls(), Commands{"2"});
    gate.Finish();
    EXPECT_TRUE(gate.Ended());
    EXPECT_EQ(gate.Result(), kResultOk);
}

TEST(ModalGate, EscapeIsTheExitButtonAndEnterLeavesTheField) {
    struct Case {
        const char* name;
        Key key;
        bool taken;
        Commands sent;
        // -1 means that the focus is not checked, since the panel has ended.
        int focus;
    };
    const Case cases[] = {
        {"Escape", Key::Escape, true, {"Z", "l0", "a"}, -1},
        {"Enter", Key::Return, true, {}, IDC_WRITE_LOG},
        {"Other", Key::Other, false, {}, IDC_THRESHOLD},
    };
    // Each case gets its own rig, because Escape ends the dialog. The focus starts on the
    // threshold field, so Other must leave it there and Enter must move it to IDC_WRITE_LOG.
    for (const Case& c : cases) {
        PanelRig rig;
        ASSERT_TRUE(rig.Start());
        rig.model.SetFocus(IDC_THRESHOLD);
        ModalGate gate;
        gate.Begin(rig.dlg);
        EXPECT_EQ(gate.OfferKey(c.key), c.taken) << c.name;
        EXPECT_EQ(rig.Sent(), c.sent) << c.name;
        EXPECT_EQ(rig.model.Ended(), c.key == Key::Escape) << c.name;
        if (c.focus >= 0) {
            EXPECT_EQ(rig.model.Focused(), c.focus) << c.name;
        }
    }
}

}  // namespace
}  // namespace pelmar
