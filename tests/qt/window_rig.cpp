// The rig's helpers: every control identifier, and answering message boxes.
#include "window_rig.h"

#include <QAbstractButton>

#include "res/dialog_template.h"

namespace pelmar {

// Lists the template's control identifiers in template order, and answers modal message boxes from
// a timer that looks every 5 ms. The timer fires inside the box's own event loop, so the blocked
// caller resumes once a button is clicked.
std::vector<int> WindowRig::AllIds() {
    std::vector<int> ids;
    const DialogTemplate& t = PanelTemplate();
    for (std::size_t i = 0; i < t.controlCount; ++i) ids.push_back(t.controls[i].id);
    return ids;
}

BoxAnswerer::BoxAnswerer(QMessageBox::StandardButton answer, int afterMs)
    : m_answer(answer), m_afterMs(afterMs) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
    m_timer.start(5);
}

void BoxAnswerer::Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    // A box is recorded once, when first seen, and its waiting time starts then.
    if (box != m_open) {
        QStringList texts;
        for (QAbstractButton* b : box->buttons()) texts << b->text().remove(QLatin1Char('&'));
        m_seen.push_back(
            {box->icon(), box->windowTitle(), box->text(), box->standardButtons(), texts});
        m_open = box;
        m_openFor.start();
    }
    if (m_openFor.elapsed() < m_afterMs) return;
    // Cleared before the click, so a following box at the same address counts as new.
    m_open = nullptr;
    if (QAbstractButton* button = box->button(m_answer)) {
        button->click();
    } else {
        box->reject();
    }
}

}  // namespace pelmar
