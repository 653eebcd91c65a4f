// The event routing: the modal run, and clicks, picks, edit focus changes, Enter, Escape,
// the close box and the exit request turned into the dialog's notifications.
#include "platform/qt/qt_panel_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

#include "res/control_ids.h"

namespace pelmar {

void QtPanelWindow::Bind(CPelmarDlg& dialog) {
    m_run.Begin(dialog);
    dialog.SetSideWindows(*this);
}

void QtPanelWindow::RequestExit() {
    m_stopRequested = true;
    // Any other dialog of the panel's (the record's file chooser) is cancelled: its loop ends
    // once this returns, and the exit action runs as for a panel with nothing else open.
    for (QDialog* other : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (other->isModal() && other->isVisible() &&
            qobject_cast<QMessageBox*>(other) == nullptr) {
            other->reject();
        }
    }
    if (m_openBoxes.empty()) {
        Notify(Notification::Clicked, IDCANCEL);
        return;
    }
    // Each box's exec() returns once the loops inside it have; the last to return queues the
    // exit action (RunBox).
    for (QMessageBox* box : m_openBoxes) CloseAsNoOrOk(box);
}

// --- the modal run

int QtPanelWindow::DoModal(CPelmarDlg& dialog) {
    return RunModal(dialog, *this, m_template);
}

bool QtPanelWindow::CreateHidden(CPelmarDlg& dialog) {
    Bind(dialog);
    return true;
}

bool QtPanelWindow::CanTakeFocus(int id) const {
    const QWidget* w = Control(id);
    return w != nullptr && (w->focusPolicy() & Qt::TabFocus) && !w->isHidden() && w->isEnabled();
}

void QtPanelWindow::FocusFirst(int id) {
    if (QWidget* w = Control(id)) w->setFocus(Qt::TabFocusReason);
}

void QtPanelWindow::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QPoint centred = area.center() - QPoint(width() / 2, height() / 2);
    // A panel larger than the screen (a large scale factor) keeps its caption and top-left
    // corner on the screen, so it can still be moved and closed.
    move(std::max(centred.x(), area.left()), std::max(centred.y(), area.top()));
}

int QtPanelWindow::RunLoop() {
    m_running = true;
    const int result = exec();
    m_running = false;
    return result;
}

// The timers, the chart and every notification end with the panel.
void QtPanelWindow::Finish() {
    m_run.Finish();
    DetachChart();
    for (auto& entry : m_timers) entry.second->stop();
}

// --- events

// Styles draw the focus mark only once the focus has moved by key, and showing a window
// forgets that it has; the panel is worked from the keyboard (a Space on the first button
// writes a log record), so the focused control shows the mark from the start.
void QtPanelWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setAttribute(Qt::WA_KeyboardFocusChange);
}

bool QtPanelWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return HandleKey(watched, static_cast<QKeyEvent*>(event));
        case QEvent::Wheel: {
            // A wheel turned over a list the operator is not working in would switch the
            // meter's mode or log interval in passing; only the focused list takes it.
            auto* list = qobject_cast<QComboBox*>(watched);
            return list != nullptr && m_idOf.count(watched) != 0 && !list->hasFocus();
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const auto it = m_idOf.find(watched);
            if (it == m_idOf.end() || !qobject_cast<QLineEdit*>(watched)) break;
            // A context menu borrows the focus without the field being left.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
            Notify(
                event->type() == QEvent::FocusIn ? Notification::SetFocus : Notification::KillFocus,
                it->second);
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// Enter and Escape meet the dialog before any control: a focused button must not take
// Enter, and an open drop-down keeps both keys for itself.
bool QtPanelWindow::HandleKey(QObject* watched, QKeyEvent* key) {
    const int code = key->key();
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool chartKey = code == Qt::Key_F2 && mods == Qt::NoModifier;
    const bool menuKey = code == Qt::Key_Menu || (code == Qt::Key_F10 && mods == Qt::ShiftModifier);
    if (code != Qt::Key_Return && code != Qt::Key_Enter && code != Qt::Key_Escape && !chartKey &&
        !menuKey) {
        return false;
    }
    if (!Live()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this || QApplication::activePopupWidget()) return false;
    // Seen once, at the widget that receives it first, not again as it travels upward.
    QWidget* first = QApplication::focusWidget();
    if (w != (first ? first : this)) return false;
    if (chartKey) {
        Notify(Notification::Command, kChartItemKey);
        return true;
    }
    if (menuKey) {
        ShowPanelMenu(MenuPointForKeyboard());
        return true;
    }
    return m_run.OfferKey(code == Qt::Key_Escape ? Key::Escape : Key::Return);
}

// The close box is the exit action's; the window closes when the dialog ends.
void QtPanelWindow::closeEvent(QCloseEvent* event) {
    if (!Live()) {
        event->accept();
        return;
    }
    event->ignore();
    Notify(Notification::Clicked, IDCANCEL);
}

// The right button on the panel, wherever no control keeps its own menu (an edit's).
void QtPanelWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!Live()) return;
    ShowPanelMenu(event->reason() == QContextMenuEvent::Keyboard ? MenuPointForKeyboard()
                                                                 : event->globalPos());
    event->accept();
}

void QtPanelWindow::reject() {
    Notify(Notification::Clicked, IDCANCEL);
}

}  // namespace pelmar
