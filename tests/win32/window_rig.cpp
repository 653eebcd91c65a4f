// The window rig and the box answerer.
#include "window_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "panel/control_ids.h"

namespace pelmar {

namespace {

BoxAnswerer* g_answerer = nullptr;  // thread timers carry no context of their own

// Test programs run side by side under one Wine server, and a desktop has one foreground
// window: each program takes a desktop of its own, so no other one takes its focus away.
// Done before main, while the thread has no window yet.
const bool g_ownDesktop = [] {
    const std::wstring name = L"pelmar-test-" + std::to_wstring(GetCurrentProcessId());
    HDESK desktop = CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    return desktop != nullptr && SetThreadDesktop(desktop) != FALSE;
}();

// The box's icon is a static control showing one of the system's shared icons.
const wchar_t* SystemIconOf(HWND box) {
    const wchar_t* const icons[] = {IDI_EXCLAMATION, IDI_QUESTION, IDI_HAND, IDI_ASTERISK};
    for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if ((GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
        const auto shown = reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0));
        for (const wchar_t* icon : icons) {
            if (shown != nullptr && shown == LoadIconW(nullptr, icon)) return icon;
        }
    }
    return nullptr;
}

}  // namespace

std::wstring WindowTextOf(HWND hwnd) {
    const int size = GetWindowTextLengthW(hwnd);
    if (size <= 0) return {};
    std::wstring text(static_cast<std::size_t>(size) + 1, L'\0');
    const int length = GetWindowTextW(hwnd, &text[0], size + 1);
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

WindowRig::WindowRig(const StatusRecord& record) : WindowRig(record, SystemAccessibilityApi()) {}

WindowRig::WindowRig(const StatusRecord& record, const Win32AccessibilityApi& accessibility)
    : window(GetModuleHandleW(nullptr), PanelTemplate(), accessibility) {
    drives.AddMeter('E', record.Text());
    dialog = std::make_unique<CPelmarDlg>(window, drives, sound);
    dialog->m_stream.SetWallClock(tickClock);
}

WindowRig::WindowRig(const StatusRecord& record, const Win32ControlApi& controls)
    : window(GetModuleHandleW(nullptr), PanelTemplate(), SystemAccessibilityApi(), controls) {
    drives.AddMeter('E', record.Text());
    dialog = std::make_unique<CPelmarDlg>(window, drives, sound);
    dialog->m_stream.SetWallClock(tickClock);
}

WindowRig::WindowRig(NoMeter) : window(GetModuleHandleW(nullptr)) {
    dialog = std::make_unique<CPelmarDlg>(window, drives, sound);
    dialog->m_stream.SetWallClock(tickClock);
}

WindowRig::~WindowRig() {
    window.Close();
}

bool WindowRig::Open() {
    if (!window.Open(*dialog)) return false;
    Pump();
    return true;
}

void WindowRig::Press(WPARAM key) {
    HWND focus = GetFocus();
    HWND target = focus != nullptr ? focus : window.Handle();
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    PostMessageW(target, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
    Pump();
}

ChartWindowRig::ChartWindowRig() {
    EXPECT_TRUE(Open());
    window.KillTimer(ID_REFRESH_TIMER);
}

void ChartWindowRig::OpenChart() {
    dialog->OnNotify(Notification::Command, IDM_CHART);
    Pump();
}

void ChartWindowRig::Settle() {
    Pump();
    if (Chart() != nullptr && Chart()->Area() != nullptr) UpdateWindow(Chart()->Area());
    Pump();
}

int WindowRig::FocusedId() const {
    HWND focus = GetFocus();
    if (focus == nullptr || window.Handle() == nullptr || !IsChild(window.Handle(), focus))
        return 0;
    // The edit inside a combo box would name no control of the panel; the lists here have none.
    return GetDlgCtrlID(focus);
}

std::vector<std::string> WindowRig::Commands() const {
    std::vector<std::string> out;
    for (const std::string& c : drives.CommandsWritten('E')) {
        if (c != "2") out.push_back(c);
    }
    return out;
}

int WindowRig::Polls() const {
    const std::vector<std::string> all = drives.CommandsWritten('E');
    return static_cast<int>(std::count(all.begin(), all.end(), std::string("2")));
}

BoxAnswerer::BoxAnswerer(int answer) : m_answer(answer) {
    g_answerer = this;
    m_timer = ::SetTimer(nullptr, 0, 50, &BoxAnswerer::Tick);
}

BoxAnswerer::~BoxAnswerer() {
    if (m_timer != 0) ::KillTimer(nullptr, m_timer);
    g_answerer = nullptr;
}

void CALLBACK BoxAnswerer::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_answerer != nullptr) g_answerer->Look();
}

void BoxAnswerer::Look() {
    struct Search {
        std::vector<HWND> boxes;
    } search;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM context) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(hwnd, className, 16);
            // A message box is a dialog with the static text 0xFFFF; the panel has none.
            if (lstrcmpW(className, L"#32770") == 0 && IsWindowVisible(hwnd) &&
                GetDlgItem(hwnd, 0xFFFF) != nullptr) {
                reinterpret_cast<Search*>(context)->boxes.push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    for (HWND box : search.boxes) {
        if (std::find(m_answered.begin(), m_answered.end(), box) != m_answered.end()) continue;
        BoxSeen seen;
        seen.caption = WindowTextOf(box);
        seen.text = WindowTextOf(GetDlgItem(box, 0xFFFF));
        seen.hasOk = GetDlgItem(box, IDOK) != nullptr;
        seen.hasYesNo = GetDlgItem(box, IDYES) != nullptr && GetDlgItem(box, IDNO) != nullptr;
        seen.hadOwner = GetWindow(box, GW_OWNER) != nullptr;
        seen.icon = SystemIconOf(box);
        m_seen.push_back(seen);
        m_answered.push_back(box);
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(m_answer, BN_CLICKED), 0);
    }
}

}  // namespace pelmar
