// The panel's menu items and their handlers but the About box's (about_box.cpp).
#include "panel/panel_menu.h"

#include "panel/cpelmar_dlg.h"
#include "panel/texts.h"

namespace pelmar {

std::vector<MenuItem> CPelmarDlg::PanelMenu() const {
    // No record can be kept yet: its item shows, unchecked and disabled.
    return {
        {IDM_CHART, text::kMenuChart, false, false, true},
        {IDM_RECORD, text::kMenuRecord, true, !RecordTarget().empty(), false},
        {IDM_ABOUTBOX, text::kMenuAbout, false, false, true},
    };
}

std::string CPelmarDlg::RecordTarget() const {
    return {};
}

void CPelmarDlg::OnChartItem() {
    if (m_sideWindows != nullptr) m_sideWindows->OpenChart();
}

// The item is disabled while no record can be kept; a late notification does nothing.
void CPelmarDlg::OnRecordItem() {}

}  // namespace pelmar
