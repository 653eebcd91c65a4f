// Watches the application's show events for message boxes and answers each from the event
// loop, so the box's own exec() has started when it is closed.
#include "platform/qt/box_answering.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace pelmar {

BoxAnswering::BoxAnswering(QMessageBox::StandardButton question, QObject* parent)
    : QObject(parent), m_question(question) {
    qApp->installEventFilter(this);
}

bool BoxAnswering::eventFilter(QObject* watched, QEvent* event) {
    auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
    if (box == nullptr) return false;
    std::fprintf(stderr, "pelmar: message box: %s\n", box->text().toUtf8().constData());
    std::fflush(stderr);
    const QMessageBox::StandardButton answer =
        box->button(m_question) != nullptr ? m_question : QMessageBox::Ok;
    QTimer::singleShot(0, box, [box = QPointer<QMessageBox>(box), answer] {
        if (!box) return;
        if (QAbstractButton* button = box->button(answer)) {
            button->click();
        } else {
            box->reject();
        }
    });
    return false;
}

std::unique_ptr<BoxAnswering> BoxAnsweringFromEnvironment() {
    const QString value = qEnvironmentVariable("PELMAR_ANSWER_BOXES").trimmed().toLower();
    if (value.isEmpty()) return nullptr;
    return std::make_unique<BoxAnswering>(value == "yes" ? QMessageBox::Yes : QMessageBox::No);
}

}  // namespace pelmar
