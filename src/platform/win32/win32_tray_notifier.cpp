// Shell_NotifyIconW: NIM_ADD with the balloon at the onset, NIM_MODIFY for the next balloon,
// NIM_DELETE when withdrawn and at the end.
#include "platform/win32/win32_tray_notifier.h"

#include <cwchar>

#include "platform/win32/system_library.h"
#include "platform/win32/utf16_text.h"
#include "res/icon.h"

namespace pelmar {

namespace {

const wchar_t* const kWindowClass = L"PelmarAlarmNotifier";
// The balloon shows the icon given in hBalloonIcon at the large size (NIIF_LARGE_ICON, which
// mingw-w64's headers lack).
constexpr DWORD kLargeIcon = 0x00000020;

BOOL WINAPI NotifyIconThroughShell32(DWORD message, NOTIFYICONDATAW* data) {
    static const auto notify =
        SystemFunctionAs<decltype(&::Shell_NotifyIconW)>(L"shell32.dll", "Shell_NotifyIconW");
    return notify != nullptr ? notify(message, data) : FALSE;
}

// `text` into a fixed field of the icon's data, cut to fit with its terminating zero.
template <std::size_t N>
void CopyInto(wchar_t (&field)[N], const std::wstring& text) {
    const std::size_t count = text.size() < N - 1 ? text.size() : N - 1;
    std::wmemcpy(field, text.c_str(), count);
    field[count] = L'\0';
}

HICON LoadProgramIcon(HINSTANCE instance, int metricX, int metricY) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                         GetSystemMetrics(metricX), GetSystemMetrics(metricY),
                                         LR_DEFAULTCOLOR));
}

}  // namespace

const Win32TrayApi& SystemTrayApi() {
    static const Win32TrayApi api{&NotifyIconThroughShell32, &::GetForegroundWindow,
                                  &::SetForegroundWindow};
    return api;
}

Win32TrayNotifier::Win32TrayNotifier(HINSTANCE instance, std::function<HWND()> panel,
                                     const Win32TrayApi& api)
    : m_api(api), m_panel(std::move(panel)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32TrayNotifier::WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    // A second notifier finds the class registered: that is no failure.
    RegisterClassExW(&windowClass);
    // A hidden top-level window, not a message-only one: only a top-level window hears
    // Explorer's "TaskbarCreated" after it restarts, when the icon must be added again.
    m_window = CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               instance, this);
    m_taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    m_smallIcon = LoadProgramIcon(instance, SM_CXSMICON, SM_CYSMICON);
    m_largeIcon = LoadProgramIcon(instance, SM_CXICON, SM_CYICON);
}

Win32TrayNotifier::~Win32TrayNotifier() {
    Withdraw();
    if (m_window != nullptr) DestroyWindow(m_window);
    if (m_smallIcon != nullptr) DestroyIcon(m_smallIcon);
    if (m_largeIcon != nullptr) DestroyIcon(m_largeIcon);
}

bool Win32TrayNotifier::PanelActive() {
    // The panel, its boxes and its chart are all this program's windows.
    const HWND front = m_api.foregroundWindow();
    if (front == nullptr) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(front, &process);
    return process == GetCurrentProcessId();
}

void Win32TrayNotifier::ShowOnset(const AlarmNoticeText& notice) {
    Show(notice, true);
}

void Win32TrayNotifier::ShowEnded(const AlarmNoticeText& notice) {
    Show(notice, false);
}

void Win32TrayNotifier::Withdraw() {
    if (!m_added) return;
    NOTIFYICONDATAW data = IconData(0);
    m_api.notifyIcon(NIM_DELETE, &data);
    m_added = false;
}

void Win32TrayNotifier::Show(const AlarmNoticeText& notice, bool onset) {
    m_title = Utf16(notice.title);
    m_text = Utf16(notice.body);
    m_onset = onset;
    NOTIFYICONDATAW data = IconData(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO);
    if (m_added && m_api.notifyIcon(NIM_MODIFY, &data)) return;
    // Not there (never added, or gone with an Explorer that ended): added anew.
    if (!m_api.notifyIcon(NIM_ADD, &data)) return;
    m_added = true;
    data.uVersion = NOTIFYICON_VERSION_4;
    m_api.notifyIcon(NIM_SETVERSION, &data);
}

NOTIFYICONDATAW Win32TrayNotifier::IconData(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = m_window;
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = m_smallIcon;
    CopyInto(data.szTip, m_title);
    CopyInto(data.szInfoTitle, m_title);
    // An empty text would take the balloon away rather than show one.
    CopyInto(data.szInfo, m_text.empty() ? m_title : m_text);
    // The onset sounds as the system's notifications do and ignores quiet hours (no
    // NIIF_RESPECT_QUIET_TIME): the nearest Windows has to an urgency. The end is quiet.
    data.dwInfoFlags = NIIF_USER | kLargeIcon | (m_onset ? 0 : NIIF_NOSOUND);
    data.hBalloonIcon = m_largeIcon;
    return data;
}

void Win32TrayNotifier::BringPanelForward() {
    const HWND panel = m_panel ? m_panel() : nullptr;
    if (panel == nullptr) return;
    if (IsIconic(panel)) ShowWindow(panel, SW_RESTORE);
    m_api.setForegroundWindow(panel);
}

LRESULT CALLBACK Win32TrayNotifier::WindowProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32TrayNotifier*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && message == kCallbackMessage) {
        // Version 4 puts the event in the low word; earlier versions send it whole.
        switch (LOWORD(lParam)) {
            case NIN_BALLOONUSERCLICK:
            case NIN_SELECT:
            case NIN_KEYSELECT:
            case WM_LBUTTONUP:
                self->BringPanelForward();
                break;
            default:
                break;
        }
        return 0;
    }
    if (self != nullptr && self->m_taskbarCreated != 0 && message == self->m_taskbarCreated &&
        self->m_added) {
        self->m_added = false;
        self->Show({Utf8(self->m_title), Utf8(self->m_text)}, self->m_onset);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace pelmar
