// A record opened again on Qt: loaded by the core, drawn by the chart window the panel's own
// chart uses, titled after its file.
#include "platform/qt/qt_record_view.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>

#include <utility>

#include "platform/linux/linux_record_bytes.h"
#include "platform/qt/qt_chart_window.h"

namespace pelmar {

QtRecordView* QtRecordView::Open(const std::string& path, QWidget* parent, std::string& message) {
    history::LoadedRecord loaded = history::LoadRecordAt(path, &OpenLinuxRecordBytes);
    message = loaded.message;
    if (loaded.stream == nullptr) return nullptr;
    return Show(std::move(loaded.stream), path, parent);
}

QtRecordView* QtRecordView::Show(std::unique_ptr<history::SampleStream> stream,
                                 const std::string& path, QWidget* parent) {
    auto* view = new QtRecordView(std::move(stream), parent);
    view->m_window->setWindowTitle(QString::fromStdString(history::RecordViewTitle(path)));
    view->m_window->Open();
    return view;
}

QtRecordView::QtRecordView(std::unique_ptr<history::SampleStream> stream, QWidget* parent)
    : QObject(parent), m_stream(std::move(stream)) {
    m_window = new QtChartWindow(*m_stream, parent);
    m_window->installEventFilter(this);
}

QtRecordView::~QtRecordView() {
    // The panel's children go in their order: the window may be gone before this. Its own
    // destruction sends events, which must not reach this half-gone filter.
    QtChartWindow* window = m_window.data();
    m_window.clear();
    if (window == nullptr) return;
    window->removeEventFilter(this);
    delete window;
}

// The chart hides itself when closed; the record's view goes with it.
bool QtRecordView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == m_window.data()) {
        QMetaObject::invokeMethod(this, "AfterClose", Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void QtRecordView::AfterClose() {
    if (m_window != nullptr && m_window->isVisible()) return;  // the close was refused
    emit Closed();
    deleteLater();
}

std::string ChooseRecordToOpen(QWidget* parent) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Открыть запись"), folder,
                                     QStringLiteral("CSV (*.csv);;Все файлы (*)"));
    return chosen.isEmpty() ? std::string() : QFile::encodeName(chosen).toStdString();
}

}  // namespace pelmar
