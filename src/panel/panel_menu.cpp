// The panel's menu items, the chart item's handler and the record item's, which asks the
// record (the About box's: about_box.cpp).
#include "panel/panel_menu.h"

#include "panel/cpelmar_dlg.h"
#include "panel/record.h"
#include "panel/texts.h"

namespace pelmar {

std::vector<MenuItem> CPelmarDlg::PanelMenu() const {
    // Without the platform's files no record can be kept: the item shows, disabled.
    return {
        {IDM_CHART, text::kMenuChart, false, false, true, text::kMenuChartKey},
        {IDM_RECORD, text::kMenuRecord, true, IsRecording(), m_record != nullptr, {}},
        // A past record needs no meter: offered whatever the link does.
        {IDM_OPEN_RECORD, text::kMenuOpenRecord, false, false, true, {}},
        {IDM_ABOUTBOX, text::kMenuAbout, false, false, true, {}},
    };
}

void CPelmarDlg::OnRecordItem() {
    if (m_record != nullptr) m_record->OnMenuItem();
}

bool CPelmarDlg::IsRecording() const {
    return m_record != nullptr && m_record->IsRecording();
}

std::string CPelmarDlg::RecordPath() const {
    return m_record != nullptr ? m_record->Path() : std::string();
}

void CPelmarDlg::OnOpenRecordItem() {
    if (m_sideWindows != nullptr) m_sideWindows->OpenRecordView();
}

void CPelmarDlg::OnChartItem() {
    if (m_sideWindows != nullptr) m_sideWindows->OpenChart();
}

}  // namespace pelmar
