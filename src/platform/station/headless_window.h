// A panel without a window, for a station: every panel operation lands nowhere, a message is
// one line on stderr, and the modal run is a loop of one-second ticks until the dialog ends.
#pragma once

#include <chrono>
#include <string>

#include "app/cpelmar_app.h"
#include "panel/panel_window.h"

namespace pelmar {

class StopSignalPipe;

class HeadlessWindow : public PanelWindow, public ModalHost {
public:
    // `stop`, when given, ends the run through the exit action when a stop signal comes.
    explicit HeadlessWindow(StopSignalPipe* stop = nullptr) : m_stop(stop) {}

    // Nobody is there to read the controls: what the panel writes goes nowhere.
    void SetText(int, const std::string&) override {}
    std::string GetText(int) override { return {}; }
    void SetCaption(const std::string&) override {}
    void Show(int, bool) override {}
    void Enable(int, bool) override {}
    void SetFont(int, const FontSpec&) override {}
    void SetCheck(int, bool) override {}
    bool IsChecked(int) override { return false; }
    void ResetList(int) override {}
    void InsertItem(int, int, const std::string&) override {}
    void SelectItem(int, int) override {}
    int SelectedItem(int) override { return -1; }
    void SetRange(int, int, int) override {}
    void SetPos(int, int) override {}
    void SetFocus(int) override {}
    void ShowAlarm(int, bool) override {}
    void SetIcon(const IconImage&, bool) override {}

    // "pelmar: TEXT" on stderr; no question is ever asked of a station, and none is answered
    // yes.
    void MessageBox(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

    void SetTimer(int timerId, int periodMs) override;
    void KillTimer(int timerId) override;
    void EndDialog(int result) override;

    int DoModal(CPelmarDlg& dialog) override;

private:
    StopSignalPipe* m_stop;
    bool m_ended = false;
    int m_result = 0;
    int m_timerId = 0;
    int m_periodMs = 0;  // 0: no timer
    // Counted from when the timer was set, as a window's timer is: a tick that sets the next
    // one before its poll is not put off by the poll's length.
    std::chrono::steady_clock::time_point m_due;
};

}  // namespace pelmar
