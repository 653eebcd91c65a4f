// Dialog initialisation and the connect sequence: fonts, scan, link on, title, the kind's
// disabled controls, the first refresh and the refresh timer.
#include "app/kind_controls.h"
#include "app/meter_identity_of.h"
#include "app/window_title.h"
#include "device/commands.h"
#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"
#include "panel/texts.h"

namespace pelmar {

namespace {

constexpr int kBold = 700;
constexpr int kRefreshPeriodMs = 1000;

}  // namespace

int CPelmarDlg::OnInitDialog() {
    if (m_hIcon != nullptr) {
        m_window.SetIcon(*m_hIcon, true);
        m_window.SetIcon(*m_hIcon, false);
    }
    ConnectDevice();
    // A meter whose link failed during the connect has been reported already: a second box
    // saying it was not found would be wrong, and the panel ends either way.
    if (m_bLinkDown != 0 && !m_bLinkLostShown) {
        m_window.MessageBox(text::kNotFound);
        m_window.EndDialog(kResultCancel);
    }
    return 1;
}

void CPelmarDlg::ConnectDevice() {
    // Pixel heights of the character cell: these do not follow the dialog font.
    m_fontSmall = FontSpec{"Tahoma", 32, kBold};
    m_fontLarge = FontSpec{"Tahoma", 86, kBold};
    m_window.SetFont(IDC_VALUE, m_fontLarge);
    m_window.SetFont(IDC_AUX, m_fontSmall);
    m_window.SetFont(IDC_VALUE_UNIT, m_fontSmall);
    m_window.SetRange(IDC_PROGRESS, 0, 100);
    m_window.SetPos(IDC_PROGRESS, 0);

    ScanDrives();
    if (m_bLinkDown != 0) return;

    SendCommand(cmd::LinkOn().c_str());
    // Seeded from the scan's poll, which the meter answered before it saw "l1". A failed
    // "l1" has already ended the dialog; the rest still runs, as the refresh is then a
    // no-op and the not-found message follows.
    ShowConnectedMeter();
    // The stream's sinks learn the meter before its first tick: a record named on the command
    // line starts here.
    if (m_bLinkDown == 0) m_stream.SetMeter(MeterIdentityOf(*this));
    // Only after the first refresh, so no tick can find the panel unfilled.
    m_window.SetTimer(ID_REFRESH_TIMER, kRefreshPeriodMs);
}

void CPelmarDlg::ShowConnectedMeter() {
    SeedDeviceState();
    m_strTitle = BuildWindowTitle(*this);
    m_window.SetCaption(m_strTitle);
    for (const int id : DisabledControls(m_nKind)) m_window.Enable(id, false);
    RefreshPanel();
}

}  // namespace pelmar
