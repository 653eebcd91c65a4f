// The keyboard of the panel model: keys pass the dialog's pre-translation first, then the
// dialog manager's own handling. Kept apart so a test without keys needs no key handling.
#include "panel/control_ids.h"
#include "panel/testing/panel_model.h"

namespace pelmar {

bool PanelModel::PressKey(Key key) {
    if (m_dialog == nullptr || Ended()) return false;
    if (m_dialog->PreTranslateMessage(key)) return true;
    switch (key) {
        case Key::Escape:
            Notify(Notification::Clicked, IDCANCEL);
            return true;
        case Key::Return: {
            const bool onButton =
                m_focus != kWindowId && Control(m_focus).kind == ControlKind::PushButton;
            Notify(Notification::Clicked, onButton ? m_focus : IDOK);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace pelmar
