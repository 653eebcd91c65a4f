// The panel operations on the standard controls. Texts arrive as UTF-8 and go to the wide
// functions. None of these raises a notification: selecting, checking and filling controls
// from the program sends no BN_CLICKED or CBN_SELCHANGE.
#include <algorithm>
#include <vector>

#include "platform/win32/program_name.h"
#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_panel_window.h"
#include "res/control_ids.h"
#include "res/icon.h"

namespace pelmar {
namespace {

std::string WindowText(const Win32ControlApi& api, HWND hwnd) {
    const int length = api.getWindowTextLength(hwnd);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = api.getWindowText(hwnd, buffer.data(), length + 1);
    return Utf8(std::wstring(buffer.data(), static_cast<std::size_t>(std::max(copied, 0))));
}

bool ShownAndEnabled(const Win32ControlApi& api, HWND hwnd) {
    return (api.getWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) != 0 && api.isWindowEnabled(hwnd);
}

}  // namespace

const Win32ControlApi& SystemControlApi() {
    static const Win32ControlApi api{&::GetDlgItem,      &::SetWindowTextW, &::GetWindowTextLengthW,
                                     &::GetWindowTextW,  &::ShowWindow,     &::EnableWindow,
                                     &::IsWindowEnabled, &::GetWindowLongW, &::SendMessageW,
                                     &::InvalidateRect,  &::GetFocus,       &::GetForegroundWindow,
                                     &::FlashWindowEx};
    return api;
}

// Looked up once: the dialog manager finds a control by walking the dialog's children, a
// request to the server under Wine.
void Win32PanelWindow::FindItems() {
    m_items.clear();
    m_shown.clear();
    for (std::size_t i = 0; i < m_template.controlCount; ++i) {
        const int id = m_template.controls[i].id;
        if (id == IDC_STATIC || m_items.count(id) != 0) continue;
        if (HWND item = m_controls.getDlgItem(m_hwnd, id)) m_items[id] = item;
    }
}

HWND Win32PanelWindow::Item(int id) const {
    if (m_hwnd == nullptr || id == IDC_STATIC) return nullptr;
    const auto found = m_items.find(id);
    return found != m_items.end() ? found->second : m_controls.getDlgItem(m_hwnd, id);
}

// An edit tells of its change while the program sets the text too; SetText keeps the text
// after that.
void Win32PanelWindow::ForgetOperatorChange(ControlKind kind, int id) {
    const auto shown = m_shown.find(id);
    if (shown == m_shown.end()) return;
    if (kind == ControlKind::Edit) shown->second.text.reset();
    if (kind == ControlKind::CheckBox) shown->second.checked.reset();
}

void Win32PanelWindow::SetText(int id, const std::string& text) {
    HWND item = Item(id);
    if (item == nullptr) return;
    std::wstring wide = Utf16(text);
    std::optional<std::wstring>& shown = m_shown[id].text;
    if (shown == wide) return;
    m_controls.setWindowText(item, wide.c_str());
    shown = std::move(wide);
}

std::string Win32PanelWindow::GetText(int id) {
    HWND item = Item(id);
    return item != nullptr ? WindowText(m_controls, item) : std::string();
}

void Win32PanelWindow::SetCaption(const std::string& text) {
    if (m_hwnd != nullptr) m_controls.setWindowText(m_hwnd, Utf16(text).c_str());
}

// The dialog manager would hand the focus of a control hidden or disabled here to the first
// tab stop; the panel's focus goes to no other control (a refresh hiding the focused reset
// button must not enter a field whose commit would then run). A control already hidden or
// disabled holds no focus.
void Win32PanelWindow::Show(int id, bool show) {
    HWND item = Item(id);
    if (item == nullptr) return;
    std::optional<bool>& shown = m_shown[id].visible;
    if (shown == show) return;
    if (!show && m_controls.getFocus() == item) ParkFocus();
    m_controls.showWindow(item, show ? SW_SHOWNA : SW_HIDE);
    shown = show;
}

void Win32PanelWindow::Enable(int id, bool enable) {
    HWND item = Item(id);
    if (item == nullptr) return;
    std::optional<bool>& shown = m_shown[id].enabled;
    if (shown == enable) return;
    if (!enable && m_controls.getFocus() == item) ParkFocus();
    m_controls.enableWindow(item, enable ? TRUE : FALSE);
    shown = enable;
}

void Win32PanelWindow::SetFont(int id, const FontSpec& font) {
    HWND item = Item(id);
    if (item == nullptr) return;
    // The heights are the panel's at 96 DPI; the dialog around them has grown with the DPI.
    const FontSpec scaled{font.face, ScaledPixels(font.pixelHeight), font.weight};
    GdiFont& slot = m_fonts[{scaled.face, scaled.pixelHeight, scaled.weight}];
    if (!slot) slot = CreatePanelFont(scaled);
    if (!slot || m_shown[id].font == slot.get()) return;
    // No immediate redraw: the panel is not shown yet when the fonts are given.
    m_controls.sendMessage(item, WM_SETFONT, reinterpret_cast<WPARAM>(slot.get()), FALSE);
    m_shown[id].font = slot.get();
}

void Win32PanelWindow::SetCheck(int id, bool checked) {
    HWND item = Item(id);
    if (item == nullptr) return;
    std::optional<bool>& shown = m_shown[id].checked;
    if (shown == checked) return;
    m_controls.sendMessage(item, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    shown = checked;
}

bool Win32PanelWindow::IsChecked(int id) {
    HWND item = Item(id);
    return item != nullptr && m_controls.sendMessage(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32PanelWindow::ResetList(int id) {
    if (HWND item = Item(id)) m_controls.sendMessage(item, CB_RESETCONTENT, 0, 0);
}

// CB_INSERTSTRING keeps the position asked for even in a list with the sort style; -1
// appends and an index past the end is refused.
void Win32PanelWindow::InsertItem(int id, int index, const std::string& text) {
    HWND item = Item(id);
    if (item == nullptr) return;
    const LRESULT count = m_controls.sendMessage(item, CB_GETCOUNT, 0, 0);
    if (index < -1 || index > count) return;
    const std::wstring wide = Utf16(text);
    m_controls.sendMessage(item, CB_INSERTSTRING, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(wide.c_str()));
}

void Win32PanelWindow::SelectItem(int id, int index) {
    HWND item = Item(id);
    if (item == nullptr) return;
    const LRESULT count = m_controls.sendMessage(item, CB_GETCOUNT, 0, 0);
    const int chosen = index >= 0 && index < count ? index : -1;
    m_controls.sendMessage(item, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

int Win32PanelWindow::SelectedItem(int id) {
    HWND item = Item(id);
    if (item == nullptr) return -1;
    const LRESULT selected = m_controls.sendMessage(item, CB_GETCURSEL, 0, 0);
    return selected == CB_ERR ? -1 : static_cast<int>(selected);
}

// The bar keeps its position inside a new range itself, so the position is asked for again.
void Win32PanelWindow::SetRange(int id, int low, int high) {
    HWND item = Item(id);
    if (item == nullptr) return;
    ShownState& shown = m_shown[id];
    if (shown.range == std::make_pair(low, high)) return;
    m_controls.sendMessage(item, PBM_SETRANGE32, low, high);
    shown.range = std::make_pair(low, high);
    shown.pos.reset();
}

void Win32PanelWindow::SetPos(int id, int pos) {
    HWND item = Item(id);
    if (item == nullptr) return;
    ShownState& state = m_shown[id];
    if (!state.range) {
        PBRANGE range{};
        m_controls.sendMessage(item, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        state.range = std::make_pair(range.iLow, range.iHigh);
    }
    const auto [low, high] = *state.range;
    const int shown = low <= high ? std::clamp(pos, low, high) : pos;
    if (state.pos == shown) return;
    m_controls.sendMessage(item, PBM_SETPOS, static_cast<WPARAM>(shown), 0);
    state.pos = shown;
}

// A hidden or disabled control cannot take the focus; the field that has it still loses
// it, so that Enter commits it on a kind whose write-to-log button is disabled.
void Win32PanelWindow::SetFocus(int id) {
    HWND item = Item(id);
    if (item == nullptr) return;
    if (ShownAndEnabled(m_controls, item)) {
        ::SetFocus(item);
        return;
    }
    HWND current = m_controls.getFocus();
    if (current != nullptr && IsChild(m_hwnd, current)) ParkFocus();
}

// The alarm colour is drawn when the control asks the panel for its colours; the task-bar
// button flashes until the operator comes to the panel.
void Win32PanelWindow::ShowAlarm(int id, bool alarm) {
    HWND item = Item(id);
    if (item == nullptr) return;
    if (alarm) {
        m_alarmed.insert(id);
    } else {
        m_alarmed.erase(id);
    }
    m_controls.invalidateRect(item, nullptr, TRUE);
    if (alarm && m_controls.getForegroundWindow() != m_hwnd) {
        FLASHWINFO flash{sizeof flash, m_hwnd, FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
        m_controls.flashWindowEx(&flash);
    }
}

void Win32PanelWindow::ParkFocus() {
    m_parkingFocus = true;
    ::SetFocus(m_hwnd);
    m_parkingFocus = false;
}

int Win32PanelWindow::RunBox(UINT style, const std::string& text) {
    // The session is ending and nobody will answer: No, or OK.
    if (m_stopRequested) return (style & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
    // Owned by the panel once it is shown; before that the box stands alone, as the panel
    // is still hidden.
    HWND owner = m_hwnd != nullptr && IsWindowVisible(m_hwnd) ? m_hwnd : nullptr;
    return MessageBoxW(owner, Utf16(text).c_str(), ProgramName().c_str(), style);
}

void Win32PanelWindow::MessageBox(const std::string& text) {
    RunBox(MB_OK | MB_ICONEXCLAMATION, text);
}

bool Win32PanelWindow::AskYesNo(const std::string& text) {
    return RunBox(MB_YESNO | MB_ICONQUESTION, text) == IDYES;
}

// Icon 128 in the resources is made from the same picture, and the system picks from it
// the sizes it draws.
void Win32PanelWindow::SetIcon(const IconImage&, bool big) {
    if (m_hwnd == nullptr) return;
    if (m_icon == nullptr) {
        m_icon = static_cast<HICON>(LoadImageW(m_module, MAKEINTRESOURCEW(IDR_MAINFRAME),
                                               IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    }
    if (m_icon != nullptr) {
        m_controls.sendMessage(m_hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                               reinterpret_cast<LPARAM>(m_icon));
    }
}

void Win32PanelWindow::SetTimer(int timerId, int periodMs) {
    if (m_hwnd == nullptr) return;
    const UINT period = static_cast<UINT>(std::max(periodMs, static_cast<int>(USER_TIMER_MINIMUM)));
    if (::SetTimer(m_hwnd, static_cast<UINT_PTR>(timerId), period, nullptr) != 0) {
        m_timers.insert(timerId);
    }
}

void Win32PanelWindow::KillTimer(int timerId) {
    if (m_hwnd != nullptr) ::KillTimer(m_hwnd, static_cast<UINT_PTR>(timerId));
    m_timers.erase(timerId);
}

// The window is hidden at once, as the dialog manager hides an ended dialog; it goes away
// when the loop has returned.
void Win32PanelWindow::EndDialog(int result) {
    m_run.End(result);
    DetachChart();  // the panel's exit closes the chart
    if (m_hwnd != nullptr) ShowWindow(m_hwnd, SW_HIDE);
}

}  // namespace pelmar
