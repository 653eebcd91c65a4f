// The real Win32 panel window bound to a real dialog whose meter is an in-memory drive "E:",
// driven by posting the messages an operator's keys and clicks make, and pumped as the modal
// loop pumps. Message boxes are answered by a BoxAnswerer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "panel/cpelmar_dlg.h"
#include "platform/win32/win32_panel_window.h"
#include "support/fake_drives.h"
#include "support/silent_sound.h"
#include "support/status_record_text.h"
#include "support/stepping_wall_clock.h"

namespace pelmar {

struct WindowRig {
    explicit WindowRig(const StatusRecord& record = StatusRecord::Full());
    // The window's controls named through `accessibility` instead of the system's service.
    WindowRig(const StatusRecord& record, const Win32AccessibilityApi& accessibility);
    // The window's controls reached through `controls` instead of the system's calls.
    WindowRig(const StatusRecord& record, const Win32ControlApi& controls);
    // No meter at all: every drive letter is empty.
    struct NoMeter {};
    explicit WindowRig(NoMeter);
    ~WindowRig();

    // The modal run's start (window, OnInitDialog, shown), then what it queued.
    bool Open();
    // A key pressed and released on the control that has the focus.
    void Press(WPARAM key);
    void Pump() { window.PumpPending(); }
    HWND Item(int id) const { return window.Item(id); }
    // The identifier of the control with the focus; 0 when no control of the panel has it.
    int FocusedId() const;
    // The commands the meter received, polls left out.
    std::vector<std::string> Commands() const;
    int Polls() const;

    FakeDrives drives;
    SilentSound sound;
    // The stream's clock: a second at each tick, so the ticks a test gives the dialog directly
    // are all due.
    SteppingWallClock tickClock;
    Win32PanelWindow window;
    std::unique_ptr<CPelmarDlg> dialog;
};

// What an open message box showed.
struct BoxSeen {
    std::wstring caption;
    std::wstring text;
    bool hasOk = false;
    bool hasYesNo = false;
    bool hadOwner = false;
    // The system icon the box shows: IDI_EXCLAMATION, IDI_QUESTION, or nullptr for none.
    const wchar_t* icon = nullptr;
};

// While it lives, answers every message box of this thread (other than `panel`) with
// `answer` (IDOK, IDYES, IDNO) and keeps what each showed. A thread timer does it, so it
// runs inside the box's own message loop.
class BoxAnswerer {
public:
    explicit BoxAnswerer(int answer);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;
    const std::vector<BoxSeen>& Seen() const { return m_seen; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Look();
    int m_answer;
    UINT_PTR m_timer = 0;
    std::vector<BoxSeen> m_seen;
    std::vector<HWND> m_answered;
};

// The rig with the panel open, its refresh timer stopped (only the test ticks), and the
// chart window a command away.
struct ChartWindowRig : WindowRig {
    ChartWindowRig();
    Win32ChartWindow* Chart() const { return window.Chart(); }
    // "График…" from the panel's menu.
    void OpenChart();
    // Lets every paint that is due happen.
    void Settle();
};

// The whole text, however long.
std::wstring WindowTextOf(HWND hwnd);

}  // namespace pelmar
