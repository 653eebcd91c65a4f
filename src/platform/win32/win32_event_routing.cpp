// The dialog procedure: control notifications through the message map, timer ticks, the
// close box and a session ending as the exit action, and the icon of the minimised panel.
#include "platform/win32/focus_cues.h"
#include "platform/win32/win32_panel_window.h"
#include "res/control_ids.h"

namespace pelmar {

namespace {

constexpr COLORREF kAlarmColour = RGB(255, 0, 0);

}  // namespace

INT_PTR CALLBACK Win32PanelWindow::DialogProc(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<Win32PanelWindow*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        self->m_hwnd = hwnd;
        return FALSE;  // the focus is placed once OnInitDialog has run
    }
    auto* self = reinterpret_cast<Win32PanelWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (self == nullptr || self->m_hwnd != hwnd) return FALSE;
    return self->OnMessage(message, wParam, lParam);
}

const ControlTemplate* Win32PanelWindow::TemplateOf(int id) const {
    for (std::size_t i = 0; i < m_template.controlCount; ++i) {
        if (m_template.controls[i].id == id) return &m_template.controls[i];
    }
    return nullptr;
}

// The notification codes overlap between the classes (CBN_SELCHANGE is BN_PAINT's number),
// so each is read for the kind of control that sent it.
bool Win32PanelWindow::OnCommand(int id, int code) {
    const ControlTemplate* c = TemplateOf(id);
    if (c == nullptr || id == IDC_STATIC) return false;
    switch (c->kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::CheckBox:
            if (code != BN_CLICKED) return false;
            ForgetOperatorChange(c->kind, id);
            Notify(Notification::Clicked, id);
            return true;
        case ControlKind::DropDownList:
            if (code != CBN_SELCHANGE) return false;
            Notify(Notification::SelChange, id);
            return true;
        case ControlKind::Edit:
            if (code == EN_CHANGE) {
                ForgetOperatorChange(c->kind, id);
                return false;
            }
            if (code == EN_SETFOCUS) {
                Notify(Notification::SetFocus, id);
            } else if (code == EN_KILLFOCUS) {
                Notify(Notification::KillFocus, id);
            } else {
                return false;
            }
            return true;
        default:
            return false;
    }
}

void Win32PanelWindow::Notify(Notification code, int id) {
    if (Live()) m_run.Notify(code, id);
}

void Win32PanelWindow::RequestExit() {
    Notify(Notification::Clicked, IDCANCEL);
}

void Win32PanelWindow::RequestStop() {
    m_stopRequested = true;
    RequestExit();
    CloseOpenBoxes();
}

void Win32PanelWindow::CloseOpenBoxes() {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(hwnd, className, 16);
            // A message box is a dialog with the static text 0xFFFF; the panel has none.
            if (lstrcmpW(className, L"#32770") == 0 && GetDlgItem(hwnd, 0xFFFF) != nullptr) {
                ::EndDialog(hwnd, GetDlgItem(hwnd, IDNO) != nullptr ? IDNO : IDOK);
            }
            return TRUE;
        },
        0);
}

// Minimised, the panel draws its icon centred on the erased background.
bool Win32PanelWindow::PaintMinimised() {
    if (!IsIconic(m_hwnd) || m_icon == nullptr) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hwnd, &paint);
    SendMessageW(m_hwnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_icon);
    EndPaint(m_hwnd, &paint);
    return true;
}

INT_PTR Win32PanelWindow::ColourControl(HDC dc, HWND control) {
    if (m_alarmed.count(GetDlgCtrlID(control)) == 0) return 0;
    // The usual colours and brush of a static text, then the alarm's red for the text.
    const LRESULT brush = DefWindowProcW(m_hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(control));
    SetTextColor(dc, kAlarmColour);
    return static_cast<INT_PTR>(brush);
}

// The system's request to hide the focus rectangles goes on as one that keeps them shown.
bool Win32PanelWindow::KeepFocusShown(WPARAM wParam) {
    const WPARAM kept = UiStateChangeKeepingFocus(wParam);
    if (kept == wParam) return false;
    if (kept != 0) SendMessageW(m_hwnd, WM_CHANGEUISTATE, kept, 0);
    return true;
}

INT_PTR Win32PanelWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
        case WM_TIMER:
            if (Live()) m_run.Tick(static_cast<int>(wParam));
            return TRUE;
        case WM_CLOSE:  // the close box and Close in the system menu
            RequestExit();
            return TRUE;
        case WM_ENDSESSION:
            // Logging off or shutting down: the meter's PC link is switched off first, also
            // with a message box open, which would otherwise hold the panel to the end.
            if (wParam != FALSE) RequestStop();
            return TRUE;
        case WM_SETFOCUS:
            // Parked on purpose: the dialog manager would hand the focus back to a control.
            return m_parkingFocus ? TRUE : FALSE;
        case WM_PAINT:
            return PaintMinimised() ? TRUE : FALSE;
        case WM_CTLCOLORSTATIC:
            return ColourControl(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_QUERYDRAGICON:
            return reinterpret_cast<INT_PTR>(m_icon);
        case WM_CONTEXTMENU: {
            // The right button on the panel (an edit keeps its own menu); (-1, -1) from a key.
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (at.x == -1 && at.y == -1) at = MenuPointForKeyboard();
            ShowPanelMenu(at);
            return TRUE;
        }
        case WM_MEASUREITEM:
        case WM_DRAWITEM: {
            // The menus' items, which the panel draws in its own font.
            const bool ours = message == WM_MEASUREITEM
                                  ? MeasureMenuItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))
                                  : DrawMenuItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            if (ours) SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, TRUE);
            return ours ? TRUE : FALSE;
        }
        case WM_INITMENUPOPUP:
            if (HIWORD(lParam) != 0) UpdateSystemMenu(reinterpret_cast<HMENU>(wParam));
            return FALSE;
        case WM_SYSCOMMAND:
            if (OnSystemCommand(wParam)) {
                SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, 0);
                return TRUE;
            }
            return FALSE;
        case WM_CHANGEUISTATE:
            return KeepFocusShown(wParam) ? TRUE : FALSE;
        default:
            break;
    }
    return FALSE;
}

}  // namespace pelmar
