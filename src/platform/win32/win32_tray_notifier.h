// The alarm's notification on Windows: the program's icon in the notification area with a
// balloon, added at the onset, the balloon replaced at the end, and the icon removed when
// the panel ends, also when the system ends the session.
#pragma once

#include <functional>
#include <string>

#include "panel/alarm_notifier.h"
#include "platform/win32/win32_tray_api.h"

namespace pelmar {

class Win32TrayNotifier final : public AlarmNotifier {
public:
    // The message the icon reports its clicks with, to the notifier's own hidden window.
    static constexpr UINT kCallbackMessage = WM_APP + 0x27;
    static constexpr UINT kIconId = 1;

    // `panel` gives the panel's window, brought to the front when the operator clicks the
    // balloon or the icon; the icons are resource 128 of `instance`.
    Win32TrayNotifier(HINSTANCE instance, std::function<HWND()> panel,
                      const Win32TrayApi& api = SystemTrayApi());
    ~Win32TrayNotifier() override;
    Win32TrayNotifier(const Win32TrayNotifier&) = delete;
    Win32TrayNotifier& operator=(const Win32TrayNotifier&) = delete;

    bool PanelActive() override;
    void ShowOnset(const AlarmNoticeText& notice) override;
    void ShowEnded(const AlarmNoticeText& notice) override;
    void Withdraw() override;

    // The hidden window the icon belongs to and reports to.
    HWND CallbackWindow() const { return m_window; }
    bool IconShown() const { return m_added; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Show(const AlarmNoticeText& notice, bool onset);
    NOTIFYICONDATAW IconData(UINT flags) const;
    void BringPanelForward();

    const Win32TrayApi& m_api;
    std::function<HWND()> m_panel;
    HWND m_window = nullptr;
    HICON m_smallIcon = nullptr;
    HICON m_largeIcon = nullptr;
    UINT m_taskbarCreated = 0;
    bool m_added = false;
    // What the balloon says now, to show it again after Explorer restarts.
    std::wstring m_title;
    std::wstring m_text;
    bool m_onset = false;
};

}  // namespace pelmar
