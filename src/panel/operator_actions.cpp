// The operator's buttons, lists and check boxes: each sends its command or writes a wanted
// value for the reconciliation, then shows the meter's answer at once.
#include <array>
#include <cstddef>
#include <string>

#include "device/commands.h"
#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"
#include "panel/mode_list.h"
#include "panel/texts.h"

namespace pelmar {

namespace {

// True when the list of these entries holds the index.
template <std::size_t N>
bool InList(int index, const char* const (&)[N]) {
    return index >= 0 && index < static_cast<int>(N);
}

// "Z", "l0", "a": the meter's PC link goes off with the second.
std::array<std::string, 3> ClosingCommands() {
    return {cmd::ExitFirst(), cmd::LinkOff(), cmd::ExitLast()};
}

}  // namespace

void CPelmarDlg::OnBnClickedOk() {
    ApplySettings();
    RefreshPanel();
}

void CPelmarDlg::OnBnClickedCancel() {
    m_alarmNotice.OnExit();
    // A failure on the way runs the failure path, and the link is down for the rest.
    if (m_bLinkDown == 0) {
        for (const std::string& command : ClosingCommands()) SendCommand(command.c_str());
    }
    // Releasing the block also leaves the link down: whatever still runs before the window
    // closes (a tick, a queued click) finds nothing to send through.
    ReleaseIoBlock();
    // A failure on the way has ended the dialog already, as a lost link: it stays so.
    if (!m_bLinkLostShown) m_window.EndDialog(kResultOk);
}

// Each is tried even when the one before failed: "l0" matters most, and an error that has
// passed by then still lets it through.
void CPelmarDlg::TryClosingCommands() {
    for (const std::string& command : ClosingCommands()) TryCommandOnce(command.c_str());
}

void CPelmarDlg::OnBnClickedResetDose() {
    if (m_window.AskYesNo(text::kAskResetDose)) SendCommand(cmd::ResetDose().c_str());
    RefreshPanel();
}

void CPelmarDlg::OnBnClickedWriteLog() {
    SendCommand(cmd::WriteLog().c_str());
    RefreshPanel();
}

void CPelmarDlg::OnBnClickedClearLog() {
    if (m_window.AskYesNo(text::kAskClearLog)) SendCommand(cmd::ClearLog().c_str());
    RefreshPanel();
}

void CPelmarDlg::OnBnClickedSetClock() {
    // One reading for both commands, so date and time agree even across midnight.
    const LocalTime now = m_clock.Now();
    SendCommand(cmd::Date(now.year - 2000, now.month, now.day).c_str());
    SendCommand(cmd::Time(now.hour, now.minute, now.second).c_str());
    RefreshPanel();
}

void CPelmarDlg::OnCbnSelchangeMode() {
    m_nModeWanted = ModeOfListIndex(m_window.SelectedItem(IDC_MODE));
    ApplySettings();
    RefreshPanel();
}

void CPelmarDlg::OnCbnSelchangeLogInterval() {
    // A list without a selection (-1) must not become the interval "R4294967295".
    const int index = m_window.SelectedItem(IDC_LOG_INTERVAL);
    if (InList(index, text::kLogIntervalItems)) m_nLogIntervalWanted = index;
    ApplySettings();
    RefreshPanel();
}

void CPelmarDlg::OnCbnSelchangeVoice() {
    const int index = m_window.SelectedItem(IDC_VOICE);
    if (InList(index, text::kVoiceItems)) {
        m_nSoundWanted = (m_nSoundWanted & kSoundClicksBit) | index;
    }
    ApplySettings();
    RefreshPanel();
}

void CPelmarDlg::OnBnClickedClicks() {
    // Bits 0-6 stay as they are; nothing above bit 7 survives.
    m_nSoundWanted &= kSoundClicksBit - 1;
    if (m_window.IsChecked(IDC_CLICKS)) m_nSoundWanted |= kSoundClicksBit;
    ApplySettings();
    RefreshPanel();
}

void CPelmarDlg::OnBnClickedBacklight() {
    m_nBacklightWanted = m_window.IsChecked(IDC_BACKLIGHT) ? 1 : 0;
    ApplySettings();
    RefreshPanel();
}

void CPelmarDlg::OnBnClickedSubtractBg() {
    // The click has already toggled the box; the refresh then sets it from the meter.
    const std::string command =
        m_window.IsChecked(IDC_SUBTRACT_BG) ? cmd::Background(m_dCountRate) : cmd::BackgroundZero();
    SendCommand(command.c_str());
    ApplySettings();
    RefreshPanel();
}

// The window manager draws a minimised window from the icon set at start; nothing to paint.
void CPelmarDlg::OnPaint() {}

const IconImage& CPelmarDlg::OnQueryDragIcon() {
    return *m_hIcon;
}

}  // namespace pelmar
