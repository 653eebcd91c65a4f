// ApplySettings and the threshold read: the field's text handed to device/'s pass.
#include <algorithm>
#include <cstring>
#include <string>

#include "device/reconcile.h"
#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"

namespace pelmar {

void CPelmarDlg::ReadThresholdEdit() {
    const std::string text = m_window.GetText(IDC_THRESHOLD);
    const std::size_t length = std::min(text.size(), sizeof m_szEditText - 1);
    std::memcpy(m_szEditText, text.data(), length);
    m_szEditText[length] = '\0';
}

void CPelmarDlg::ApplySettings() {
    ReadThresholdEdit();
    ApplySettingsPass(*this, m_szEditText,
                      [this](const std::string& command) { SendCommand(command.c_str()); });
}

}  // namespace pelmar
