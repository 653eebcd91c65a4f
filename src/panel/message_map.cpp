// The message map and the dispatch through it. One entry per line, in the order of the
// handlers' areas; a notification without an entry is left to the window.
#include "panel/message_map.h"

#include <vector>

#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"
#include "panel/panel_menu.h"

namespace pelmar {

namespace {

// The five clock fields share one pair of handlers, so a handler never learns which field raised
// the notification; OnEnSetfocusClock and ApplyClockEdit therefore read all five.
const std::vector<MessageMapEntry>& Entries() {
    using N = Notification;
    using D = CPelmarDlg;
    // Built on the first call and kept until the program ends. Being const it never reallocates,
    // so the pointer MessageMap hands out stays valid between calls.
    static const std::vector<MessageMapEntry> entries = {
        // operator actions
        {N::Clicked, IDOK, &D::OnBnClickedOk},
        {N::Clicked, IDCANCEL, &D::OnBnClickedCancel},
        {N::Clicked, IDC_RESET_DOSE, &D::OnBnClickedResetDose},
        {N::Clicked, IDC_WRITE_LOG, &D::OnBnClickedWriteLog},
        {N::Clicked, IDC_CLEAR_LOG, &D::OnBnClickedClearLog},
        {N::Clicked, IDC_SET_CLOCK, &D::OnBnClickedSetClock},
        {N::SelChange, IDC_MODE, &D::OnCbnSelchangeMode},
        {N::SelChange, IDC_LOG_INTERVAL, &D::OnCbnSelchangeLogInterval},
        {N::SelChange, IDC_VOICE, &D::OnCbnSelchangeVoice},
        {N::Clicked, IDC_CLICKS, &D::OnBnClickedClicks},
        {N::Clicked, IDC_BACKLIGHT, &D::OnBnClickedBacklight},
        {N::Clicked, IDC_SUBTRACT_BG, &D::OnBnClickedSubtractBg},
        // field editing
        {N::SetFocus, IDC_HOUR, &D::OnEnSetfocusClock},
        {N::KillFocus, IDC_HOUR, &D::OnEnKillfocusClock},
        {N::SetFocus, IDC_MINUTE, &D::OnEnSetfocusClock},
        {N::KillFocus, IDC_MINUTE, &D::OnEnKillfocusClock},
        {N::SetFocus, IDC_DAY, &D::OnEnSetfocusClock},
        {N::KillFocus, IDC_DAY, &D::OnEnKillfocusClock},
        {N::SetFocus, IDC_MONTH, &D::OnEnSetfocusClock},
        {N::KillFocus, IDC_MONTH, &D::OnEnKillfocusClock},
        {N::SetFocus, IDC_YEAR, &D::OnEnSetfocusClock},
        {N::KillFocus, IDC_YEAR, &D::OnEnKillfocusClock},
        {N::SetFocus, IDC_THRESHOLD, &D::OnEnSetfocusThreshold},
        {N::KillFocus, IDC_THRESHOLD, &D::OnEnKillfocusThreshold},
        // the panel's menu
        {N::Command, IDM_CHART, &D::OnChartItem},
        {N::Command, IDM_RECORD, &D::OnRecordItem},
        {N::Command, IDM_OPEN_RECORD, &D::OnOpenRecordItem},
        {N::Command, IDM_ABOUTBOX, &D::OnAboutItem},
    };
    return entries;
}

}  // namespace

// The table has no end marker: a caller that passes null for `count` gets the entries but no way
// to tell where they stop.
const MessageMapEntry* MessageMap(std::size_t* count) {
    const std::vector<MessageMapEntry>& entries = Entries();
    if (count != nullptr) *count = entries.size();
    return entries.data();
}

// Scans from the top and runs the first entry that fits, so a second entry with the same code and
// id would never be reached.
bool CPelmarDlg::OnNotify(Notification code, int id) {
    std::size_t count = 0;
    const MessageMapEntry* entries = MessageMap(&count);
    for (std::size_t i = 0; i < count; ++i) {
        // The id alone does not decide: IDC_DAY stands in two entries, and KillFocus passes over
        // the SetFocus one to reach OnEnKillfocusClock.
        if (entries[i].code == code && entries[i].id == id) {
            (this->*entries[i].handler)();
            // True means a handler ran, not that its command reached the meter, since handlers
            // return nothing.
            return true;
        }
    }
    return false;
}

}  // namespace pelmar
