// Construction of the panel, its seeding and the channel's failure path.
#include "panel/cpelmar_dlg.h"

#include "panel/control_ids.h"
#include "panel/texts.h"

namespace pelmar {

// The channel reports its failures to the dialog, which owns the timer and the window; the
// fonts and strings start empty and are filled by the connect sequence.
CPelmarDlg::CPelmarDlg(PanelWindow& window, DriveServices& drives, SoundPlayer& sound,
                       history::WallClock& clock, BlockAllocator allocateBlock)
    : DriveChannel(*this, drives, *this, allocateBlock),
      m_hIcon(&MainIcon()),
      m_window(window),
      m_sound(sound),
      m_clock(clock) {}

// A meter taken at connect starts a fresh tick count, and no field is being edited yet.
void CPelmarDlg::SeedDeviceState() {
    DeviceState::SeedDeviceState();
    m_nTick = 0;
    m_bEditingClock = 0;
    m_bEditingThreshold = 0;
}

// After a failed read there is nothing to show, so the ticks stop; after a failed command
// they go on while the message is up, and skip their polls as the link is down.
// The meter keeps its PC link on until it reads "l0": a passing error must not leave it held
// for the next start, so the closing commands are still tried, silently, before the end.
void CPelmarDlg::OnLinkFailure(FailedTransfer transfer) {
    if (transfer == FailedTransfer::StatusRead) m_window.KillTimer(ID_REFRESH_TIMER);
    m_window.MessageBox(text::kLinkLost);
    m_bLinkLostShown = true;
    TryClosingCommands();
    ReleaseIoBlock();
    m_window.EndDialog(kResultCancel);
}

}  // namespace pelmar
