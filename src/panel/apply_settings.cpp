// ApplySettings and the threshold read: the panel's side of the reconciliation pass.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "device/reconcile.h"
#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"
#include "panel/readout_format.h"

namespace pelmar {

void CPelmarDlg::ReadThresholdEdit() {
    const std::string text = m_window.GetText(IDC_THRESHOLD);
    const std::size_t length = std::min(text.size(), sizeof m_szEditText - 1);
    std::memcpy(m_szEditText, text.data(), length);
    m_szEditText[length] = '\0';
    // The field shows the meter's threshold rounded (0.5 as "0" outside gamma). Read back
    // unchanged, that text would overwrite the meter's value on any unrelated action.
    const std::optional<ThresholdTexts> shown = ThresholdOf(*this);
    if (shown && shown->value == m_szEditText) {
        *WantedThreshold(*this, m_nMode) = *DeviceThreshold(*this, m_nMode);
        return;
    }
    StoreThresholdEdit(*this, m_szEditText);
}

void CPelmarDlg::ApplySettings() {
    ReadThresholdEdit();
    // A field without a number leaves the threshold out; the refresh then shows the meter's.
    const ThresholdEdit threshold =
        ReadThresholdText(m_szEditText) ? ThresholdEdit::Taken : ThresholdEdit::Rejected;
    ReconcileSettings(*this, threshold,
                      [this](const std::string& command) { SendCommand(command.c_str()); });
}

}  // namespace pelmar
