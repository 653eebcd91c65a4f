// The record's save dialog: it opens in the documents folder with the proposed name, returns
// the operator's path, asks nothing about a file that exists (the record appends to it), and
// returns nothing when cancelled.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "platform/qt/record_file_dialog.h"

namespace pelmar {

class RecordFileDialogTest : public QObject {
    Q_OBJECT

private:
    // Runs `act` on the file dialog once it is up, from the event loop of its own exec().
    static void WhenShown(std::function<void(QFileDialog&)> act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                WhenShown(act);  // not up yet
                return;
            }
            act(*dialog);
        });
    }

private slots:
    void ProposesTheNameInTheDocumentsFolderAndReturnsTheChoice() {
        QTemporaryDir where;
        const QString existing = where.filePath("old.csv");
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QString proposedFolder;
        QStringList proposedFiles;
        QString title;
        WhenShown([&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            proposedFolder = dialog.directory().absolutePath();
            proposedFiles = dialog.selectedFiles();
            dialog.selectFile(existing);
            QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
        });
        const std::string chosen = ChooseRecordFile(nullptr, "pelmar-7-20261225-160509.csv");
        QCOMPARE(QString::fromStdString(chosen), existing);
        QCOMPARE(title, QStringLiteral("Записывать в файл"));
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty() || !QDir(documents).exists()) documents = QDir::homePath();
        QCOMPARE(proposedFolder, QDir(documents).absolutePath());
        QCOMPARE(proposedFiles.size(), 1);
        QVERIFY2(proposedFiles[0].endsWith("/pelmar-7-20261225-160509.csv"),
                 qPrintable(proposedFiles[0]));
        QVERIFY2(QApplication::activeModalWidget() == nullptr,
                 "no question about replacing the file followed");
    }

    void ReturnsNothingWhenCancelled() {
        WhenShown([](QFileDialog& dialog) { dialog.reject(); });
        QVERIFY(ChooseRecordFile(nullptr, "pelmar-1-20260101-000000.csv").empty());
    }
};

}  // namespace pelmar

QTEST_MAIN(pelmar::RecordFileDialogTest)
#include "record_file_dialog_test.moc"
