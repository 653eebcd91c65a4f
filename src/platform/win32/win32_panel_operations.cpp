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

std::string WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextW(hwnd, buffer.data(), length + 1);
    return Utf8(std::wstring(buffer.data(), static_cast<std::size_t>(std::max(copied, 0))));
}

bool ShownAndEnabled(HWND hwnd) {
    return (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0 && IsWindowEnabled(hwnd);
}

}  // namespace

HWND Win32PanelWindow::Item(int id) const {
    if (m_hwnd == nullptr || id == IDC_STATIC) return nullptr;
    return GetDlgItem(m_hwnd, id);
}

void Win32PanelWindow::SetText(int id, const std::string& text) {
    if (HWND item = Item(id)) SetWindowTextW(item, Utf16(text).c_str());
}

std::string Win32PanelWindow::GetText(int id) {
    HWND item = Item(id);
    return item != nullptr ? WindowText(item) : std::string();
}

void Win32PanelWindow::SetCaption(const std::string& text) {
    if (m_hwnd != nullptr) SetWindowTextW(m_hwnd, Utf16(text).c_str());
}

// The dialog manager would hand the focus of a control hidden or disabled here to the first
// tab stop; the panel's focus goes to no other control (a refresh hiding the focused reset
// button must not enter a field whose commit would then run).
void Win32PanelWindow::Show(int id, bool show) {
    HWND item = Item(id);
    if (item == nullptr) return;
    if (!show && GetFocus() == item) ParkFocus();
    ShowWindow(item, show ? SW_SHOWNA : SW_HIDE);
}

void Win32PanelWindow::Enable(int id, bool enable) {
    HWND item = Item(id);
    if (item == nullptr) return;
    if (!enable && GetFocus() == item) ParkFocus();
    EnableWindow(item, enable ? TRUE : FALSE);
}

void Win32PanelWindow::SetFont(int id, const FontSpec& font) {
    HWND item = Item(id);
    if (item == nullptr) return;
    GdiFont& slot = m_fonts[{font.face, font.pixelHeight, font.weight}];
    if (!slot) slot = CreatePanelFont(font);
    // No immediate redraw: the panel is not shown yet when the fonts are given.
    if (slot) SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(slot.get()), FALSE);
}

void Win32PanelWindow::SetCheck(int id, bool checked) {
    if (HWND item = Item(id)) {
        SendMessageW(item, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

bool Win32PanelWindow::IsChecked(int id) {
    HWND item = Item(id);
    return item != nullptr && SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32PanelWindow::ResetList(int id) {
    if (HWND item = Item(id)) SendMessageW(item, CB_RESETCONTENT, 0, 0);
}

// CB_INSERTSTRING keeps the position asked for even in a list with the sort style; -1
// appends and an index past the end is refused.
void Win32PanelWindow::InsertItem(int id, int index, const std::string& text) {
    HWND item = Item(id);
    if (item == nullptr) return;
    const LRESULT count = SendMessageW(item, CB_GETCOUNT, 0, 0);
    if (index < -1 || index > count) return;
    const std::wstring wide = Utf16(text);
    SendMessageW(item, CB_INSERTSTRING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(wide.c_str()));
}

void Win32PanelWindow::SelectItem(int id, int index) {
    HWND item = Item(id);
    if (item == nullptr) return;
    const LRESULT count = SendMessageW(item, CB_GETCOUNT, 0, 0);
    const int chosen = index >= 0 && index < count ? index : -1;
    SendMessageW(item, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

int Win32PanelWindow::SelectedItem(int id) {
    HWND item = Item(id);
    if (item == nullptr) return -1;
    const LRESULT selected = SendMessageW(item, CB_GETCURSEL, 0, 0);
    return selected == CB_ERR ? -1 : static_cast<int>(selected);
}

void Win32PanelWindow::SetRange(int id, int low, int high) {
    if (HWND item = Item(id)) SendMessageW(item, PBM_SETRANGE32, low, high);
}

void Win32PanelWindow::SetPos(int id, int pos) {
    HWND item = Item(id);
    if (item == nullptr) return;
    PBRANGE range{};
    SendMessageW(item, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    const int shown = range.iLow <= range.iHigh ? std::clamp(pos, range.iLow, range.iHigh) : pos;
    SendMessageW(item, PBM_SETPOS, static_cast<WPARAM>(shown), 0);
}

// A hidden or disabled control cannot take the focus; the field that has it still loses
// it, so that Enter commits it on a kind whose write-to-log button is disabled.
void Win32PanelWindow::SetFocus(int id) {
    HWND item = Item(id);
    if (item == nullptr) return;
    if (ShownAndEnabled(item)) {
        ::SetFocus(item);
        return;
    }
    HWND current = GetFocus();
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
    InvalidateRect(item, nullptr, TRUE);
    if (alarm && GetForegroundWindow() != m_hwnd) {
        FLASHWINFO flash{sizeof flash, m_hwnd, FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
        FlashWindowEx(&flash);
    }
}

void Win32PanelWindow::ParkFocus() {
    m_parkingFocus = true;
    ::SetFocus(m_hwnd);
    m_parkingFocus = false;
}

int Win32PanelWindow::RunBox(UINT style, const std::string& text) {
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
        SendMessageW(m_hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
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
    m_result = result;
    m_ended = true;
    if (m_hwnd != nullptr) ShowWindow(m_hwnd, SW_HIDE);
}

}  // namespace pelmar
