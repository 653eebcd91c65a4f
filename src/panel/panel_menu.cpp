// The panel's menu items and the chart item's handler (the About box's: about_box.cpp; the
// record's: recorder.cpp).
#include "panel/panel_menu.h"

#include "panel/cpelmar_dlg.h"
#include "panel/texts.h"

namespace pelmar {

std::vector<MenuItem> CPelmarDlg::PanelMenu() const {
    // Without the platform's files no record can be kept: the item shows, disabled.
    return {
        {IDM_CHART, text::kMenuChart, false, false, true, text::kMenuChartKey},
        {IDM_RECORD, text::kMenuRecord, true, IsRecording(), CanRecord(), {}},
        {IDM_ABOUTBOX, text::kMenuAbout, false, false, true, {}},
    };
}

void CPelmarDlg::OnChartItem() {
    if (m_sideWindows != nullptr) m_sideWindows->OpenChart();
}

}  // namespace pelmar
