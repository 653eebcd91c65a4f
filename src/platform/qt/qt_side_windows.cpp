// What the panel opens beside itself: the chart window, a past record's charts, the About
// box, and the panel's menu that offers them.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>

#include "platform/qt/qt_chart_window.h"
#include "platform/qt/qt_panel_window.h"
#include "platform/qt/qt_record_view.h"
#include "platform/qt/qt_text.h"

namespace pelmar {

void QtPanelWindow::OpenChart() {
    if (!Live()) return;
    if (m_chart == nullptr) m_chart = new QtChartWindow(m_run.Dialog()->m_stream, this);
    m_chart->Open();
}

void QtPanelWindow::OpenRecordView() {
    if (!Live()) return;
    const std::string path = m_chooseRecord ? m_chooseRecord(this) : ChooseRecordToOpen(this);
    if (path.empty()) return;
    std::string message;
    QtRecordView::Open(path, this, message);
    // A refusal, or the lines skipped over the chart that shows the rest.
    if (!message.empty()) MessageBox(message);
}

void QtPanelWindow::DetachChart() {
    if (m_chart != nullptr) m_chart->Detach();
}

void QtPanelWindow::ShowAbout(const std::string& title, const std::string& text) {
    RunBox(QMessageBox::Information, QMessageBox::Ok, text, FromUtf8(title));
}

QPoint QtPanelWindow::MenuPointForKeyboard() const {
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus->window() == this) {
        return focus->mapToGlobal(QPoint(focus->width() / 2, focus->height() / 2));
    }
    return mapToGlobal(QPoint(width() / 4, height() / 4));
}

void QtPanelWindow::ShowPanelMenu(const QPoint& globalPos) {
    if (!Live()) return;
    QMenu menu(this);
    for (const MenuItem& item : m_run.Dialog()->PanelMenu()) {
        QAction* action = menu.addAction(FromUtf8(item.text));
        action->setData(item.id);
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
        if (!item.key.empty()) {
            // Shown beside the text, as a menu bar's items show theirs; a context menu
            // hides it unless asked.
            action->setShortcut(QKeySequence(FromUtf8(item.key)));
            action->setShortcutVisibleInContextMenu(true);
        }
    }
    const QAction* chosen = menu.exec(globalPos);
    // The panel may have ended while the menu was open (a tick lost the meter).
    if (chosen != nullptr) Notify(Notification::Command, chosen->data().toInt());
}

}  // namespace pelmar
