// What the panel opens beside itself on Windows: the chart window, a past record's charts, the
// About box, and the panel's menu offering them, as a context menu and in the system menu.
#include <algorithm>

#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_panel_window.h"

namespace pelmar {

namespace {

int TrackWithTheSystem(HMENU menu, POINT screen, HWND owner) {
    return static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                           screen.x, screen.y, 0, owner, nullptr));
}

bool ShiftDown() {
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

}  // namespace

void Win32PanelWindow::OpenChart() {
    if (!Live()) return;
    if (!m_chart) m_chart = std::make_unique<Win32ChartWindow>(m_module, m_run.Dialog()->m_stream);
    m_chart->Open(m_hwnd);
}

void Win32PanelWindow::OpenRecordView() {
    if (!Live()) return;
    const std::string path =
        (m_chooseRecord != nullptr ? m_chooseRecord : &ChooseRecordToOpen)(m_hwnd);
    if (path.empty()) return;
    std::string message;
    std::unique_ptr<Win32RecordView> view = Win32RecordView::Open(m_module, path, m_hwnd, message);
    if (view) m_recordViews.push_back(std::move(view));
    // A refusal, or the lines skipped over the chart that shows the rest.
    if (!message.empty()) MessageBox(message);
}

bool Win32PanelWindow::ProcessRecordViews(MSG& msg) {
    m_recordViews.erase(std::remove_if(m_recordViews.begin(), m_recordViews.end(),
                                       [](const auto& view) { return !view->Visible(); }),
                        m_recordViews.end());
    for (const auto& view : m_recordViews) {
        if (view->Process(msg)) return true;
    }
    return false;
}

void Win32PanelWindow::DetachChart() {
    if (m_chart) m_chart->Detach();
}

void Win32PanelWindow::ShowAbout(const std::string& title, const std::string& text) {
    HWND owner = m_hwnd != nullptr && IsWindowVisible(m_hwnd) ? m_hwnd : nullptr;
    MessageBoxW(owner, Utf16(text).c_str(), Utf16(title).c_str(), MB_OK | MB_ICONINFORMATION);
}

POINT Win32PanelWindow::MenuPointForKeyboard() const {
    HWND focus = GetFocus();
    RECT rect{};
    if (focus == nullptr || (focus != m_hwnd && !IsChild(m_hwnd, focus))) focus = m_hwnd;
    GetWindowRect(focus, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void Win32PanelWindow::ShowPanelMenu(POINT screen) {
    if (!Live()) return;
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    m_contextItems.Append(menu, m_run.Dialog()->PanelMenu());
    const int chosen =
        (m_trackMenu != nullptr ? m_trackMenu : &TrackWithTheSystem)(menu, screen, m_hwnd);
    DestroyMenu(menu);
    m_contextItems.Clear();
    // The panel may have ended while the menu was open (a tick lost the meter).
    if (chosen != 0) Notify(Notification::Command, chosen);
}

// F2 opens the chart; Shift+F10 and the Menu key the panel's menu, at the focused control.
// Their releases are kept too, so the system makes no second menu of them.
bool Win32PanelWindow::OfferMenuKey(const MSG& msg) {
    if (!Live() || (msg.hwnd != m_hwnd && !IsChild(m_hwnd, msg.hwnd))) return false;
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    if (!down && !up) return false;
    const bool menuKey = msg.wParam == VK_APPS || (msg.wParam == VK_F10 && ShiftDown());
    if (msg.wParam == VK_F2 && msg.message == WM_KEYDOWN && !ShiftDown()) {
        Notify(Notification::Command, kChartItemKey);
        return true;
    }
    if (!menuKey) return false;
    if (down) ShowPanelMenu(MenuPointForKeyboard());
    return true;
}

// Dialog programs add their About item to the system menu; the chart and the record stand
// there too.
void Win32PanelWindow::AddSystemMenuItems() {
    HMENU system = GetSystemMenu(m_hwnd, FALSE);
    if (system == nullptr || m_run.Dialog() == nullptr) return;
    AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
    m_systemItems.Clear();
    m_systemItems.Append(system, m_run.Dialog()->PanelMenu());
}

bool Win32PanelWindow::MeasureMenuItem(MEASUREITEMSTRUCT& measure) const {
    // The dialog's font: the template's, grown with the DPI as the panel's own fonts are.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(m_hwnd, WM_GETFONT, 0, 0));
    return m_contextItems.Measure(m_hwnd, font, measure) ||
           m_systemItems.Measure(m_hwnd, font, measure);
}

bool Win32PanelWindow::DrawMenuItem(const DRAWITEMSTRUCT& draw) const {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(m_hwnd, WM_GETFONT, 0, 0));
    return m_contextItems.Draw(font, draw) || m_systemItems.Draw(font, draw);
}

void Win32PanelWindow::UpdateSystemMenu(HMENU menu) {
    if (!Live()) return;
    for (const MenuItem& item : m_run.Dialog()->PanelMenu()) {
        const auto id = static_cast<UINT>(item.id);
        CheckMenuItem(menu, id, MF_BYCOMMAND | (item.checked ? MF_CHECKED : MF_UNCHECKED));
        EnableMenuItem(menu, id, MF_BYCOMMAND | (item.enabled ? MF_ENABLED : MF_GRAYED));
    }
}

bool Win32PanelWindow::OnSystemCommand(WPARAM command) {
    const int id = static_cast<int>(command & 0xFFF0);
    if (!Live()) return false;
    for (const MenuItem& item : m_run.Dialog()->PanelMenu()) {
        if (item.id != id) continue;
        Notify(Notification::Command, id);
        return true;
    }
    return false;
}

}  // namespace pelmar
