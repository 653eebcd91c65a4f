// The About box: the program, its version and licence, the meter it is connected to (its
// identity as the title shows it) and where the record goes.
#include "panel/cpelmar_dlg.h"
#include "panel/texts.h"

namespace pelmar {

std::string CPelmarDlg::AboutText() const {
    const std::string record = RecordPath();
    // The title holds the identity once a meter is connected, and nothing before.
    const std::string meter =
        m_bLinkDown == 0 && !m_strTitle.empty() ? m_strTitle : text::kAboutNoMeter;
    return std::string("pelmar ") + PELMAR_VERSION + "\n" + text::kAboutWhat + "\n" +
           text::kAboutLicence + "\n\n" + text::kAboutMeter + " " + meter + "\n" +
           text::kAboutRecord + " " + (record.empty() ? text::kAboutNoRecord : record);
}

void CPelmarDlg::OnAboutItem() {
    if (m_sideWindows != nullptr) m_sideWindows->ShowAbout(text::kAboutTitle, AboutText());
}

}  // namespace pelmar
