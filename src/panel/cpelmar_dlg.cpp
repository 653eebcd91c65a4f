// Construction of the panel and the channel's failure path.
#include "panel/cpelmar_dlg.h"

#include "panel/control_ids.h"
#include "panel/texts.h"

namespace pelmar {

// The channel reports its failures to the dialog, which owns the timer and the window; the
// fonts and strings start empty and are filled by the connect sequence.
CPelmarDlg::CPelmarDlg(PanelWindow& window, DriveServices& drives, SoundPlayer& sound,
                       LocalClock& clock, BlockAllocator allocateBlock)
    : DriveChannel(*this, drives, *this, allocateBlock),
      m_hIcon(&MainIcon()),
      m_window(window),
      m_sound(sound),
      m_clock(clock) {}

void CPelmarDlg::KillRefreshTimer() {
    m_window.KillTimer(ID_REFRESH_TIMER);
}

// The closing commands are not sent: the link that would carry them has just failed.
void CPelmarDlg::ShowLinkFailure() {
    m_window.MessageBox(text::kLinkLost);
    m_window.EndDialog(kResultCancel);
}

}  // namespace pelmar
