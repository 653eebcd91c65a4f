// The modal run of the panel, the same for every window: its order, the first focus, the
// keys the dialog sees first, and the gate that ends the dialog's handling once it has
// ended. A window implements only the primitives of ModalWindow and keeps a ModalGate.
#pragma once

#include "panel/cpelmar_dlg.h"
#include "panel/message_map.h"
#include "res/dialog_template.h"

namespace pelmar {

// What a window does for the modal run; when each is done is RunModal's.
class ModalWindow {
public:
    virtual ~ModalWindow() = default;
    // The window made from the template, hidden, its events going to `dialog`; false when
    // it could not be made.
    virtual bool CreateHidden(CPelmarDlg& dialog) = 0;
    // Whether the control can take the focus now: one that takes it at all, not hidden,
    // enabled.
    virtual bool CanTakeFocus(int id) const = 0;
    // The first focus of the run on a control.
    virtual void FocusFirst(int id) = 0;
    virtual void CentreOnScreen() = 0;
    // The window shown and made active; nothing where the loop shows it itself.
    virtual void ShowActive() = 0;
    // The message loop until the dialog ends; the dialog's result.
    virtual int RunLoop() = 0;
    // Whether the dialog has ended, and with which result.
    virtual bool Ended() const = 0;
    virtual int Result() const = 0;
    // After the run: the timers stopped and nothing more handed to the dialog.
    virtual void Finish() = 0;
};

// The run up to its loop: the window made hidden, then OnInitDialog before it is shown;
// unless that ended the dialog, the window centred and shown, and, when OnInitDialog asks
// for it by returning non-zero, the focus on the first Tab stop that can take it. False
// when the window could not be made.
bool OpenModal(CPelmarDlg& dialog, ModalWindow& window, const DialogTemplate& tmpl);

// The whole run: OpenModal, the loop unless the dialog has already ended, then Finish.
// The dialog's result; -1 when the window could not be made.
int RunModal(CPelmarDlg& dialog, ModalWindow& window, const DialogTemplate& tmpl);

// The first control of `tmpl`, which is the Tab order, with a Tab stop that `window` says
// can take the focus now; 0 when there is none.
int FirstTabStop(const DialogTemplate& tmpl, const ModalWindow& window);

// Between a window's events and the dialog: they reach it only while it runs, from the
// window's binding to it until it has ended.
class ModalGate {
public:
    // The dialog the events go to from now on.
    void Begin(CPelmarDlg& dialog);
    // EndDialog: no event reaches the dialog after it.
    void End(int result);
    // The run is over; the result stays as it was.
    void Finish() { m_ended = true; }

    bool Live() const { return m_dialog != nullptr && !m_ended; }
    bool Ended() const { return m_ended; }
    int Result() const { return m_result; }
    // The dialog bound last, or nullptr.
    CPelmarDlg* Dialog() const { return m_dialog; }

    // A control's notification or a timer tick, while the dialog runs.
    void Notify(Notification code, int id);
    void Tick(int timerId);
    // Enter or Escape at the panel, while the dialog runs: offered to PreTranslateMessage
    // first; an Escape it leaves is the exit button's click (IDCANCEL), as the dialog
    // manager makes it. True when the key is taken; an Enter left goes on to the window.
    bool OfferKey(Key key);

private:
    CPelmarDlg* m_dialog = nullptr;
    bool m_ended = false;
    int m_result = 0;
};

}  // namespace pelmar
