// A past record in a chart window of its own on Qt: the window and the stream it draws live
// together until the window is closed; several may be open beside the panel.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

#include "history/record_load.h"
#include "platform/qt/qt_chart_window.h"

class QWidget;

namespace pelmar {

class QtRecordView : public QObject {
    Q_OBJECT

public:
    // Reads the record at `path` (Linux's files) and shows it over `parent` (nullptr: a window
    // of its own). Null, with the reason in `message`, when the file is refused; otherwise
    // `message` says how many lines were skipped, empty when none. Deleted once closed.
    static QtRecordView* Open(const std::string& path, QWidget* parent, std::string& message);
    // A record read already, shown as Open shows it.
    static QtRecordView* Show(std::unique_ptr<history::SampleStream> stream,
                              const std::string& path, QWidget* parent);
    ~QtRecordView() override;

    QtChartWindow* Window() const { return m_window; }

signals:
    // The window was closed; the view is deleted as soon as the event loop runs.
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Once the close has gone through: the view goes, and says so.
    Q_INVOKABLE void AfterClose();
    QtRecordView(std::unique_ptr<history::SampleStream> stream, QWidget* parent);

    // Declared first, so it goes after the window that draws it.
    std::unique_ptr<history::SampleStream> m_stream;
    QPointer<QtChartWindow> m_window;
};

// Qt's open dialog in the documents folder, records first: the chosen path, or empty.
std::string ChooseRecordToOpen(QWidget* parent);

}  // namespace pelmar
