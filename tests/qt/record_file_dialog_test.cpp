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

#include "panel/record.h"
#include "platform/qt/record_file_dialog.h"
#include "window_rig.h"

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
    // A stop from outside while the operator is choosing the record's file: the chooser is
    // cancelled, nothing is recorded, and the exit action ends the panel.
    void AStopCancelsTheChooserAndRunsTheExitAction() {
        struct QtChooser : RecordFiles {
            explicit QtChooser(QWidget& window) : m_window(window) {}
            OpenedRecordFile Open(const std::string&, const std::string&) override {
                ++opens;
                return {};
            }
            std::string Choose(const std::string& fileName) override {
                chosen = ChooseRecordFile(&m_window, fileName);
                ++asked;
                return chosen;
            }
            QWidget& m_window;
            int asked = 0;
            int opens = 0;
            std::string chosen = "not asked";
        };
        WindowRig rig;
        QtChooser files(rig.window);
        Record record(rig.window, files, *rig.dialog, history::SystemWallClock());
        rig.dialog->m_stream.Add(record);
        rig.dialog->SetRecord(record);
        bool stopped = false;
        WhenShown([&](QFileDialog&) {
            stopped = true;
            rig.window.RequestExit();
        });
        // Nobody left to answer: a chooser still open after 3 s is closed here, and the test
        // fails.
        bool guardActed = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                guardActed = true;
                open->reject();
            }
        });
        QTimer::singleShot(0, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&rig.window));
            guard.start(3000);
            rig.dialog->OnRecordItem();
        });
        QCOMPARE(rig.window.DoModal(*rig.dialog), kResultOk);
        QVERIFY(stopped);
        QVERIFY(!guardActed);
        QCOMPARE(files.asked, 1);
        QVERIFY(files.chosen.empty());
        QCOMPARE(files.opens, 0);
        QVERIFY(!rig.dialog->IsRecording());
        QCOMPARE(rig.Commands(), (std::vector<std::string>{"l1", "Z", "l0", "a"}));
    }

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
