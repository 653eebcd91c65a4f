// The modal run over the panel model, as the dialog manager does it: initialise the dialog,
// give the focus to the first control in tab order that can take it (when OnInitDialog
// asks for that by returning non-zero and the dialog was not ended), then run the "message
// loop" a test scripts.
#pragma once

#include <functional>

#include "app/cpelmar_app.h"
#include "panel/testing/panel_model.h"
#include "res/dialog_template.h"

namespace pelmar {

class ModelHost : public ModalHost {
public:
    explicit ModelHost(PanelModel& window) : m_window(window) {}

    int DoModal(CPelmarDlg& dialog) override {
        ++runs;
        m_window.Attach(dialog);
        initResult = dialog.OnInitDialog();
        if (initResult != 0 && !m_window.Ended()) GiveInitialFocus();
        if (!m_window.Ended() && loop) loop(dialog);
        return m_window.Result();
    }

    // The first control of the template, which is the tab order, that has a tab stop and is
    // visible and enabled now; 0 when there is none.
    static int FirstFocusable(const PanelModel& window) {
        const DialogTemplate& t = PanelTemplate();
        for (std::size_t i = 0; i < t.controlCount; ++i) {
            const ControlTemplate& c = t.controls[i];
            if ((c.styles & kTabStop) != 0 && window.Visible(c.id) && window.Enabled(c.id)) {
                return c.id;
            }
        }
        return 0;
    }

    std::function<void(CPelmarDlg&)> loop;  // runs while the panel would be shown
    int runs = 0;
    int initResult = 0;

private:
    void GiveInitialFocus() {
        if (const int id = FirstFocusable(m_window)) m_window.SetFocus(id);
    }

    PanelModel& m_window;
};

}  // namespace pelmar
