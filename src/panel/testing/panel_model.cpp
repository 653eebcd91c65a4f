// The panel model's controls, log, boxes and timers, and the operator's mouse actions.
#include "panel/testing/panel_model.h"

#include <algorithm>
#include <utility>

#include "panel/control_ids.h"

namespace pelmar {

namespace {

// Wrote uses this to tell writes from the rest of the log. Timer operations log a timer id in the
// same field as a control id, so they must stay in the default branch, or a timer could pass for a
// control with the same number.
bool ChangesControl(Op op) {
    switch (op) {
        case Op::SetText:
        case Op::Show:
        case Op::Enable:
        case Op::SetFont:
        case Op::SetCheck:
        case Op::ResetList:
        case Op::InsertItem:
        case Op::SelectItem:
        case Op::SetRange:
        case Op::SetPos:
        case Op::SetFocus:
        case Op::ShowAlarm:
            return true;
        default:
            return false;
    }
}

bool IsButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton ||
           kind == ControlKind::CheckBox;
}

}  // namespace

PanelModel::PanelModel() {
    const DialogTemplate& panel = PanelTemplate();
    m_caption = panel.caption;
    for (std::size_t i = 0; i < panel.controlCount; ++i) {
        const ControlTemplate& t = panel.controls[i];
        // An id that occurs twice in the template shares one state, and the later entry overwrites
        // the fields set here.
        ControlState& c = m_controls[t.id];
        c.kind = t.kind;
        c.tabStop = (t.styles & kTabStop) != 0;
        c.text = t.text;
        c.visible = (t.styles & kHidden) == 0;
    }
}

const ControlState& PanelModel::Control(int id) const {
    return m_controls.at(id);
}

// Null means the id is not in the template. The id is then remembered as stray and the calling
// operation changes nothing, though it has already been logged.
ControlState* PanelModel::Find(int id) {
    const auto it = m_controls.find(id);
    if (it == m_controls.end()) {
        m_stray.insert(id);
        return nullptr;
    }
    return &it->second;
}

// Operations call this before they act, so one that is refused still appears, and the entries made
// by a handler it triggers come after its own.
void PanelModel::Record(Op op, int id, std::string text, int value) {
    m_log.push_back(LoggedOp{op, id, std::move(text), value});
}

void PanelModel::SetText(int id, const std::string& text) {
    Record(Op::SetText, id, text);
    if (ControlState* c = Find(id)) c->text = text;
}

std::string PanelModel::GetText(int id) {
    Record(Op::GetText, id);
    const ControlState* c = Find(id);
    return c != nullptr ? c->text : std::string();
}

void PanelModel::SetCaption(const std::string& text) {
    Record(Op::SetCaption, kWindowId, text);
    m_caption = text;
}

void PanelModel::Show(int id, bool show) {
    Record(Op::Show, id, {}, show);
    ControlState* c = Find(id);
    if (c == nullptr) return;
    c->visible = show;
    // The focus falls back to the window without a KillFocus, so a later focus move finds no edit
    // to report as left.
    if (!show && m_focus == id) m_focus = kWindowId;
}

void PanelModel::Enable(int id, bool enable) {
    Record(Op::Enable, id, {}, enable);
    ControlState* c = Find(id);
    if (c == nullptr) return;
    c->enabled = enable;
    if (!enable && m_focus == id) m_focus = kWindowId;
}

void PanelModel::SetFont(int id, const FontSpec& font) {
    // The log holds only the face and the height; the whole font is kept in the control's state.
    Record(Op::SetFont, id, font.face, font.pixelHeight);
    if (ControlState* c = Find(id)) c->font = font;
}

void PanelModel::SetCheck(int id, bool checked) {
    Record(Op::SetCheck, id, {}, checked);
    if (ControlState* c = Find(id)) c->checked = checked;
}

bool PanelModel::IsChecked(int id) {
    Record(Op::IsChecked, id);
    const ControlState* c = Find(id);
    return c != nullptr && c->checked;
}

void PanelModel::ResetList(int id) {
    Record(Op::ResetList, id);
    ControlState* c = Find(id);
    if (c == nullptr) return;
    c->items.clear();
    // Refilling does not bring the old selection back: the list has none until SelectItem or a
    // pick.
    c->selection = -1;
}

// An index of -1 appends, as a list box does; any other index outside the list is refused.
void PanelModel::InsertItem(int id, int index, const std::string& text) {
    Record(Op::InsertItem, id, text, index);
    ControlState* c = Find(id);
    if (c == nullptr) return;
    const int size = static_cast<int>(c->items.size());
    // Resolved after logging, so the log keeps the -1 that was passed.
    if (index == -1) index = size;
    if (index < 0 || index > size) return;
    c->items.insert(c->items.begin() + index, text);
    // The selection follows its entry: with entry 1 selected, an insert at 0 makes it 2 and an
    // insert at 2 leaves it at 1. No selection (-1) stays -1, as index is at least 0 here.
    if (c->selection >= index) ++c->selection;
}

void PanelModel::SelectItem(int id, int index) {
    Record(Op::SelectItem, id, {}, index);
    ControlState* c = Find(id);
    if (c == nullptr) return;
    const bool held = index >= 0 && index < static_cast<int>(c->items.size());
    c->selection = held ? index : -1;
}

int PanelModel::SelectedItem(int id) {
    Record(Op::SelectedItem, id);
    const ControlState* c = Find(id);
    return c != nullptr ? c->selection : -1;
}

void PanelModel::SetRange(int id, int low, int high) {
    // Only the low end is logged; the high end can be read from the control's state.
    Record(Op::SetRange, id, {}, low);
    ControlState* c = Find(id);
    if (c == nullptr) return;
    c->rangeLow = low;
    c->rangeHigh = high;
}

void PanelModel::SetPos(int id, int pos) {
    Record(Op::SetPos, id, {}, pos);
    // Stored unclamped, so SetRange and SetPos may come in either order.
    if (ControlState* c = Find(id)) c->position = pos;
}

// A control that cannot take the focus still takes it from the one that has it: Enter on a
// kind whose write-to-log button is disabled must commit the field all the same.
void PanelModel::SetFocus(int id) {
    Record(Op::SetFocus, id);
    // Past this line the control exists but cannot take the focus.
    if (Find(id) == nullptr || MoveFocus(id)) return;
    const int old = m_focus;
    m_focus = kWindowId;
    if (old != kWindowId && Control(old).kind == ControlKind::Edit) {
        Notify(Notification::KillFocus, old);
    }
}

void PanelModel::ShowAlarm(int id, bool alarm) {
    Record(Op::ShowAlarm, id, {}, alarm);
    if (ControlState* c = Find(id)) c->alarm = alarm;
}

void PanelModel::MessageBox(const std::string& text) {
    Record(Op::MessageBox, kWindowId, text);
    m_boxes.push_back(ShownBox{text, false, false, true});
    RunWhileShown();
}

bool PanelModel::AskYesNo(const std::string& text) {
    Record(Op::AskYesNo, kWindowId, text);
    // The index is kept because whileShown may open more boxes, which append to m_boxes and can
    // move its elements.
    const std::size_t shown = m_boxes.size();
    m_boxes.push_back(ShownBox{text, true, false, false});
    RunWhileShown();
    // The answer is taken only after whileShown has run, so a question opened in there uses up the
    // earlier answer, and an answer scripted in there still counts. With none left the answer is
    // No.
    const bool scripted = !m_answers.empty();
    const bool yes = scripted && m_answers.front();
    if (scripted) m_answers.pop_front();
    m_boxes[shown] = ShownBox{text, true, yes, scripted};
    return yes;
}

void PanelModel::RunWhileShown() {
    if (!whileShown || m_inWhileShown) return;
    m_inWhileShown = true;
    whileShown();
    m_inWhileShown = false;
}

// Only the address is kept, so the icon must live as long as Icon() is used.
void PanelModel::SetIcon(const IconImage& icon, bool big) {
    Record(Op::SetIcon, kWindowId, {}, big);
    (big ? m_bigIcon : m_smallIcon) = &icon;
}

void PanelModel::SetTimer(int timerId, int periodMs) {
    Record(Op::SetTimer, timerId, {}, periodMs);
    m_timers[timerId] = periodMs;
}

void PanelModel::KillTimer(int timerId) {
    Record(Op::KillTimer, timerId);
    m_timers.erase(timerId);
}

// The first end counts; the dialog closes once the handler that ended it returns.
void PanelModel::EndDialog(int result) {
    Record(Op::EndDialog, kWindowId, {}, result);
    // Ended() is true from here on, so further operator actions return false even while the ending
    // handler is still running.
    if (!m_result) m_result = result;
}

std::string PanelModel::SelectedText(int id) const {
    const ControlState& c = Control(id);
    if (c.selection < 0 || c.selection >= static_cast<int>(c.items.size())) return {};
    return c.items[static_cast<std::size_t>(c.selection)];
}

int PanelModel::ShownPosition(int id) const {
    const ControlState& c = Control(id);
    // std::clamp needs ordered bounds, and min and max supply them for a reversed range: 100 to 0
    // with position 120 gives 100.
    return std::clamp(c.position, std::min(c.rangeLow, c.rangeHigh),
                      std::max(c.rangeLow, c.rangeHigh));
}

std::size_t PanelModel::Count(Op op, int id) const {
    return static_cast<std::size_t>(std::count_if(
        m_log.begin(), m_log.end(),
        [&](const LoggedOp& e) { return e.op == op && (id == kAnyId || e.id == id); }));
}

// Goes by the log since the last ClearLog, so a write that was refused or left the value unchanged
// counts too.
bool PanelModel::Wrote(int id) const {
    return std::any_of(m_log.begin(), m_log.end(),
                       [&](const LoggedOp& e) { return e.id == id && ChangesControl(e.op); });
}

int PanelModel::TimerPeriod(int timerId) const {
    const auto it = m_timers.find(timerId);
    // A timer set with period 0 also gives 0; TimerRunning tells the two apart.
    return it != m_timers.end() ? it->second : 0;
}

bool PanelModel::Reachable(int id) const {
    const auto it = m_controls.find(id);
    return m_dialog != nullptr && !Ended() && it != m_controls.end() && it->second.visible &&
           it->second.enabled;
}

// Needs no attached dialog, unlike Reachable, so SetFocus works before Attach.
bool PanelModel::CanTakeFocus(int id) const {
    const auto it = m_controls.find(id);
    if (it == m_controls.end() || !it->second.visible || !it->second.enabled) return false;
    const ControlKind kind = it->second.kind;
    return kind == ControlKind::Edit || kind == ControlKind::DropDownList || IsButton(kind);
}

// Only edits report their focus; buttons and lists change it silently.
bool PanelModel::MoveFocus(int id) {
    if (!CanTakeFocus(id)) return false;
    const int old = m_focus;
    // No notification is repeated for a control that already has the focus.
    if (old == id) return true;
    // Set before the notifications, so a KillFocus handler already sees the new holder.
    m_focus = id;
    if (old != kWindowId && Control(old).kind == ControlKind::Edit) {
        Notify(Notification::KillFocus, old);
    }
    // The KillFocus handler may itself have moved the focus or hidden the control; the gain is
    // reported only if id still holds it.
    if (m_focus == id && Control(id).kind == ControlKind::Edit) {
        Notify(Notification::SetFocus, id);
    }
    return true;
}

void PanelModel::Notify(Notification code, int id) {
    if (m_dialog != nullptr) m_dialog->OnNotify(code, id);
}

bool PanelModel::Click(int id) {
    if (!Reachable(id)) return false;
    // The reference survives the handlers run by MoveFocus, because map elements stay in place and
    // no control is ever erased.
    ControlState& c = m_controls.at(id);
    if (!IsButton(c.kind)) return MoveFocus(id);
    MoveFocus(id);
    // Leaving an edit runs its KillFocus handler, which may end the dialog; the click is then not
    // delivered but still counts as having reached its control.
    if (Ended()) return true;
    if (c.kind == ControlKind::CheckBox) c.checked = !c.checked;
    Notify(Notification::Clicked, id);
    return true;
}

bool PanelModel::Pick(int id, int index) {
    if (!Reachable(id) || m_controls.at(id).kind != ControlKind::DropDownList) return false;
    MoveFocus(id);
    if (Ended()) return true;
    ControlState& c = m_controls.at(id);
    // Checked after the focus move, whose handlers may have refilled the list.
    const bool held = index >= 0 && index < static_cast<int>(c.items.size());
    c.selection = held ? index : -1;
    // Sent even when the same entry is picked again.
    Notify(Notification::SelChange, id);
    return true;
}

bool PanelModel::Type(int id, const std::string& text) {
    if (!Reachable(id) || m_controls.at(id).kind != ControlKind::Edit) return false;
    // Replaces the whole text rather than adding to it.
    m_controls.at(id).text = text;
    return true;
}

bool PanelModel::Focus(int id) {
    if (m_dialog == nullptr || Ended()) return false;
    return MoveFocus(id);
}

bool PanelModel::Close() {
    if (m_dialog == nullptr || Ended()) return false;
    // Skips the key pre-translation and leaves the focus alone, so an edit being typed in gets no
    // KillFocus first.
    Notify(Notification::Clicked, IDCANCEL);
    return true;
}

}  // namespace pelmar
