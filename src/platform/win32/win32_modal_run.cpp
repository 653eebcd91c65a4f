// The modal run's primitives (app/modal_run.h has their order): the dialog made hidden from
// its resource, and a message loop of its own, so that PreTranslateMessage sees Enter and
// Escape before the dialog manager does (DialogBoxParamW's own loop would give them to it
// first).
#include <algorithm>

#include "platform/win32/dialog_resource.h"
#include "platform/win32/win32_panel_window.h"
#include "res/control_ids.h"

namespace pelmar {
namespace {

// Key presses only: the release and the character that follows go to the controls.
Key DialogKeyOf(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return Key::Other;
    if (msg.wParam == VK_RETURN) return Key::Return;  // the keypad's Enter too
    if (msg.wParam == VK_ESCAPE) return Key::Escape;
    return Key::Other;
}

}  // namespace

Win32PanelWindow::Win32PanelWindow(HINSTANCE module, const DialogTemplate& tmpl,
                                   const Win32AccessibilityApi& accessibility,
                                   const Win32ControlApi& controls)
    : m_module(module), m_template(tmpl), m_accessibility(accessibility), m_controls(controls) {}

Win32PanelWindow::~Win32PanelWindow() {
    Close();
    // The controls that showed the fonts are gone; the fonts follow in m_fonts' destructor.
    if (m_icon != nullptr) DestroyIcon(m_icon);
}

bool Win32PanelWindow::Open(CPelmarDlg& dialog) {
    return OpenModal(dialog, *this, m_template);
}

bool Win32PanelWindow::CreateHidden(CPelmarDlg& dialog) {
    Close();
    m_run.Begin(dialog);
    std::vector<unsigned char> tmpl = HiddenDialogTemplate(m_module, m_template.resourceId);
    if (tmpl.empty() || !Create(tmpl)) return false;
    FitWorkArea(tmpl);
    FindItems();
    // A themed bar is one smooth strip whatever its style; without a theme it keeps its
    // segments, as the panel's bar has them.
    if (HWND bar = Item(IDC_PROGRESS)) SetWindowTheme(bar, L" ", L" ");
    dialog.SetSideWindows(*this);
    AddSystemMenuItems();
    return true;
}

bool Win32PanelWindow::Create(const std::vector<unsigned char>& tmpl) {
    CreateDialogIndirectParamW(m_module, reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), nullptr,
                               &Win32PanelWindow::DialogProc, reinterpret_cast<LPARAM>(this));
    if (m_hwnd == nullptr) return false;
    HDC dc = GetDC(m_hwnd);
    m_dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : kBaseDpi;
    if (dc != nullptr) ReleaseDC(m_hwnd, dc);
    if (m_dpi <= 0) m_dpi = kBaseDpi;
    m_fontScale = {m_dpi, kBaseDpi};
    return true;
}

// The dialog grows with the system's DPI through its font; where it then no longer fits the
// work area (1.5 times on a screen 1280 pixels wide), it is made again with a smaller font
// until it does, and the measurement area's fonts follow the dialog's smaller scale.
void Win32PanelWindow::FitWorkArea(std::vector<unsigned char>& tmpl) {
    const int points = DialogFontPoints(tmpl);
    RECT area{};
    if (points <= 0 || !WorkArea(area)) return;
    for (int smaller = points - 1; smaller >= 1; --smaller) {
        RECT window{};
        if (!GetWindowRect(m_hwnd, &window)) return;
        if (window.right - window.left <= area.right - area.left &&
            window.bottom - window.top <= area.bottom - area.top) {
            return;
        }
        if (!SetDialogFontPoints(tmpl, smaller)) return;
        HWND larger = m_hwnd;
        m_hwnd = nullptr;  // its last messages go unanswered
        DestroyWindow(larger);
        if (!Create(tmpl)) return;
        m_fontScale = {m_dpi * smaller, kBaseDpi * points};
    }
}

bool Win32PanelWindow::WorkArea(RECT& area) const {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (m_hwnd != nullptr &&
        GetMonitorInfoW(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        area = monitor.rcWork;
        return true;
    }
    return SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) != FALSE;
}

// Shown and painted first, then named: giving the names loads COM, the largest part of the
// start after the controls. The panel is activated, and the focus placed, once the names are
// there, so a screen reader finds them when it announces the panel.
void Win32PanelWindow::ShowActive() {
    ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(m_hwnd);
    m_names = std::make_unique<AccessibleNames>(m_hwnd, m_template, m_accessibility);
    ShowWindow(m_hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(m_hwnd);
    // The dialog manager may have hidden the focus rectangles while the dialog was made,
    // before the dialog procedure knew the window; the focused control shows it from the start.
    SendMessageW(m_hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

bool Win32PanelWindow::CanTakeFocus(int id) const {
    HWND item = Item(id);
    return item != nullptr && (GetWindowLongW(item, GWL_STYLE) & WS_VISIBLE) &&
           IsWindowEnabled(item);
}

void Win32PanelWindow::FocusFirst(int id) {
    if (HWND item = Item(id)) ::SetFocus(item);
}

// Centred in the work area, and never above or left of it, so the caption stays reachable.
void Win32PanelWindow::CentreOnScreen() {
    RECT window{};
    RECT area{};
    if (!GetWindowRect(m_hwnd, &window) || !WorkArea(area)) return;
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const int x = std::max(area.left, area.left + (area.right - area.left - width) / 2);
    const int y = std::max(area.top, area.top + (area.bottom - area.top - height) / 2);
    SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Win32PanelWindow::FocusedListIsOpen() const {
    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(m_hwnd, focus)) return false;
    wchar_t className[16] = {};
    GetClassNameW(focus, className, 16);
    return lstrcmpiW(className, L"ComboBox") == 0 &&
           SendMessageW(focus, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

// An open drop-down keeps Enter and Escape for itself: they close it.
bool Win32PanelWindow::OfferKey(const MSG& msg) {
    if (!Live() || (msg.hwnd != m_hwnd && !IsChild(m_hwnd, msg.hwnd))) return false;
    const Key key = DialogKeyOf(msg);
    if (key == Key::Other || FocusedListIsOpen()) return false;
    return m_run.OfferKey(key);
}

void Win32PanelWindow::Process(MSG& msg) {
    if (m_chart && m_chart->Process(msg)) return;
    if (ProcessRecordViews(msg)) return;
    if (OfferMenuKey(msg)) return;
    if (OfferKey(msg)) return;
    // Tab and the arrows between controls, Escape as IDCANCEL, the space bar on buttons.
    if (m_hwnd != nullptr && IsDialogMessageW(m_hwnd, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void Win32PanelWindow::PumpPending() {
    MSG msg;
    while (!m_run.Ended() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Process(msg);
    }
}

int Win32PanelWindow::RunLoop() {
    MSG msg;
    while (!m_run.Ended()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        Process(msg);
    }
    return m_run.Result();
}

void Win32PanelWindow::Close() {
    m_run.Finish();
    DetachChart();
    // Owned by the panel, they would go with it, behind their objects' backs.
    m_recordViews.clear();
    if (m_hwnd == nullptr) return;
    for (int id : m_timers) ::KillTimer(m_hwnd, static_cast<UINT_PTR>(id));
    m_timers.clear();
    m_names.reset();
    m_items.clear();
    m_shown.clear();
    HWND hwnd = m_hwnd;
    m_hwnd = nullptr;
    DestroyWindow(hwnd);
}

int Win32PanelWindow::DoModal(CPelmarDlg& dialog) {
    return RunModal(dialog, *this, m_template);
}

}  // namespace pelmar
