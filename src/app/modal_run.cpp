// One order for every window: what OnInitDialog sets up is in place before the panel shows,
// and the first focus lands once the panel can be seen, as the dialog manager places it.
#include "app/modal_run.h"

#include "res/control_ids.h"

namespace pelmar {

int FirstTabStop(const DialogTemplate& tmpl, const ModalWindow& window) {
    for (std::size_t i = 0; i < tmpl.controlCount; ++i) {
        const ControlTemplate& c = tmpl.controls[i];
        if ((c.styles & kTabStop) != 0 && window.CanTakeFocus(c.id)) return c.id;
    }
    return 0;
}

bool OpenModal(CPelmarDlg& dialog, ModalWindow& window, const DialogTemplate& tmpl) {
    if (!window.CreateHidden(dialog)) return false;
    const int focusFirst = dialog.OnInitDialog();
    if (window.Ended()) return true;
    window.CentreOnScreen();
    window.ShowActive();
    if (focusFirst != 0) {
        if (const int id = FirstTabStop(tmpl, window)) window.FocusFirst(id);
    }
    return true;
}

int RunModal(CPelmarDlg& dialog, ModalWindow& window, const DialogTemplate& tmpl) {
    if (!OpenModal(dialog, window, tmpl)) {
        window.Finish();
        return -1;
    }
    const int result = window.Ended() ? window.Result() : window.RunLoop();
    window.Finish();
    return result;
}

void ModalGate::Begin(CPelmarDlg& dialog) {
    m_dialog = &dialog;
    m_ended = false;
    m_result = 0;
}

void ModalGate::End(int result) {
    m_result = result;
    m_ended = true;
}

void ModalGate::Notify(Notification code, int id) {
    if (Live()) m_dialog->OnNotify(code, id);
}

void ModalGate::Tick(int timerId) {
    if (Live()) m_dialog->OnTimer(timerId);
}

bool ModalGate::OfferKey(Key key) {
    if (!Live() || key == Key::Other) return false;
    if (m_dialog->PreTranslateMessage(key)) return true;
    if (key != Key::Escape) return false;
    Notify(Notification::Clicked, IDCANCEL);
    return true;
}

}  // namespace pelmar
