// An in-memory window for the panel logic: keeps every control's state, logs every panel
// operation, answers message boxes from a script and lets a test act like the operator
// through the dialog's message map.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "panel/cpelmar_dlg.h"
#include "panel/panel_window.h"
#include "res/dialog_template.h"

namespace pelmar {

// The panel operations, as the log names them.
enum class Op {
    SetText,
    GetText,
    SetCaption,
    Show,
    Enable,
    SetFont,
    SetCheck,
    IsChecked,
    ResetList,
    InsertItem,
    SelectItem,
    SelectedItem,
    SetRange,
    SetPos,
    SetFocus,
    ShowAlarm,
    MessageBox,
    AskYesNo,
    SetIcon,
    SetTimer,
    KillTimer,
    EndDialog,
};

// The id the log gives operations on the window itself (caption, boxes, timers, icons).
constexpr int kWindowId = 0;
// Matches every id in the log queries.
constexpr int kAnyId = -100000;

struct LoggedOp {
    Op op;
    int id;            // a control, or kWindowId; the timer's id for the timer operations
    std::string text;  // the text written, inserted or shown
    int value;         // the index, position, flag, result or period
};

struct ControlState {
    ControlKind kind = ControlKind::StaticText;
    bool tabStop = false;
    std::string text;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::vector<std::string> items;
    int selection = -1;
    int rangeLow = 0;  // a progress bar starts at 0..100, position 0
    int rangeHigh = 100;
    int position = 0;  // as last set; ShownPosition gives what the bar draws
    std::optional<FontSpec> font;
    bool alarm = false;  // drawn in the alarm colour
};

struct ShownBox {
    std::string text;
    bool question;  // Yes/No rather than OK
    bool answer;    // Yes; false for an OK box
    bool scripted;  // false for a question that found no scripted answer (answered No)
};

class PanelModel : public PanelWindow {
public:
    // Controls, kinds, texts and visibility as the dialog template creates them.
    PanelModel();

    // The dialog the operator's actions and the focus notifications go to. Bind once both
    // exist: the dialog needs the window to be built, the model needs the dialog to notify.
    void Attach(CPelmarDlg& dialog) { m_dialog = &dialog; }

    // --- panel operations
    void SetText(int id, const std::string& text) override;
    std::string GetText(int id) override;
    void SetCaption(const std::string& text) override;
    void Show(int id, bool show) override;
    void Enable(int id, bool enable) override;
    void SetFont(int id, const FontSpec& font) override;
    void SetCheck(int id, bool checked) override;
    bool IsChecked(int id) override;
    void ResetList(int id) override;
    void InsertItem(int id, int index, const std::string& text) override;
    void SelectItem(int id, int index) override;
    int SelectedItem(int id) override;
    void SetRange(int id, int low, int high) override;
    void SetPos(int id, int pos) override;
    // Moves the focus as the operator would, with the same notifications.
    void SetFocus(int id) override;
    void ShowAlarm(int id, bool alarm) override;
    void MessageBox(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void SetIcon(const IconImage& icon, bool big) override;
    void SetTimer(int timerId, int periodMs) override;
    void KillTimer(int timerId) override;
    void EndDialog(int result) override;

    // --- what the window shows
    bool Has(int id) const { return m_controls.count(id) != 0; }
    const ControlState& Control(int id) const;  // throws std::out_of_range for an unknown id
    const std::string& Text(int id) const { return Control(id).text; }
    bool Visible(int id) const { return Control(id).visible; }
    bool Enabled(int id) const { return Control(id).enabled; }
    bool Checked(int id) const { return Control(id).checked; }
    bool Alarmed(int id) const { return Control(id).alarm; }
    const std::vector<std::string>& Items(int id) const { return Control(id).items; }
    int Selection(int id) const { return Control(id).selection; }
    // The selected entry's text; empty when nothing is selected.
    std::string SelectedText(int id) const;
    // A position outside the range draws at the nearer end.
    int ShownPosition(int id) const;
    const std::string& Caption() const { return m_caption; }
    int Focused() const { return m_focus; }  // kWindowId when no control has the focus
    const IconImage* Icon(bool big) const { return big ? m_bigIcon : m_smallIcon; }

    // --- the log of panel operations (operator actions are not logged)
    const std::vector<LoggedOp>& Log() const { return m_log; }
    std::size_t Count(Op op, int id = kAnyId) const;
    // True when an operation that changes a control's state addressed id.
    bool Wrote(int id) const;
    void ClearLog() { m_log.clear(); }
    // Ids that the dialog addressed although the template has no such control.
    const std::set<int>& StrayIds() const { return m_stray; }

    // --- message boxes: questions take scripted answers in order
    void ScriptAnswer(bool yes) { m_answers.push_back(yes); }
    const std::vector<ShownBox>& Boxes() const { return m_boxes; }
    // Runs while a box or question is on screen, before it is answered, as the window's own
    // message loop runs timer ticks there; not again inside a box that it opens itself.
    std::function<void()> whileShown;

    // --- timers and the end of the dialog
    bool TimerRunning(int timerId) const { return m_timers.count(timerId) != 0; }
    int TimerPeriod(int timerId) const;  // 0 when not running
    bool Ended() const { return m_result.has_value(); }
    int Result() const { return m_result.value_or(0); }

    // --- the operator. Each returns false when the action could not reach its control (an
    // unknown, hidden or disabled control, one of the wrong kind, or an ended dialog).
    // A click gives a button or check box the focus first; an automatic check box toggles
    // its own mark before its handler runs.
    bool Click(int id);
    // A pick from a list: the focus, the selection (an index the list does not hold leaves
    // none), then the selection-change notification.
    bool Pick(int id, int index);
    // Typing into an edit: the text changes without a notification and without moving the
    // focus; Focus(id) first, as the operator would.
    bool Type(int id, const std::string& text);
    // The focus moves: the edit losing it reports so first, then the edit gaining it.
    bool Focus(int id);
    // A key through the dialog's pre-translation; an Escape not consumed there is the
    // dialog manager's IDCANCEL, a Return the focused push button or else IDOK.
    bool PressKey(Key key);
    // The close box: IDCANCEL.
    bool Close();

private:
    ControlState* Find(int id);
    void Record(Op op, int id, std::string text = {}, int value = 0);
    bool CanTakeFocus(int id) const;
    bool MoveFocus(int id);
    bool Reachable(int id) const;
    void Notify(Notification code, int id);
    void RunWhileShown();

    std::map<int, ControlState> m_controls;
    std::vector<LoggedOp> m_log;
    std::set<int> m_stray;
    std::deque<bool> m_answers;
    std::vector<ShownBox> m_boxes;
    std::map<int, int> m_timers;
    std::optional<int> m_result;
    std::string m_caption;
    const IconImage* m_bigIcon = nullptr;
    const IconImage* m_smallIcon = nullptr;
    int m_focus = kWindowId;
    bool m_inWhileShown = false;
    CPelmarDlg* m_dialog = nullptr;
};

}  // namespace pelmar
