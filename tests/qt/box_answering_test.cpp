// The unattended runs' box answering: every box is told on stderr and closed at once, with
// the answer asked for questions; without the variable nothing is answered.
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/qt/box_answering.h"
#include "platform/qt/qt_panel_window.h"

namespace pelmar {

namespace {

// stderr into a file while it lives; Text() reads what was written so far.
class StderrCapture {
public:
    StderrCapture() {
        char name[] = "/tmp/pelmar-boxes-XXXXXX";
        m_fd = mkstemp(name);
        m_path = name;
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_fd, STDERR_FILENO);
    }
    ~StderrCapture() {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        close(m_fd);
        unlink(m_path.c_str());
    }
    QString Text() const {
        std::fflush(stderr);
        QFile file(QString::fromStdString(m_path));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    int m_fd = -1;
    int m_saved = -1;
    std::string m_path;
};

}  // namespace

class BoxAnsweringTest : public QObject {
    Q_OBJECT

private slots:
    void answersEachBoxAndTellsItsText_data();
    void answersEachBoxAndTellsItsText();
    void isOffWithoutTheVariable();
};

void BoxAnsweringTest::answersEachBoxAndTellsItsText_data() {
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << QByteArray("no") << false;
    QTest::newRow("yes") << QByteArray("yes") << true;
    QTest::newRow("YES with blanks") << QByteArray(" YES ") << true;
    QTest::newRow("anything else") << QByteArray("1") << false;
}

void BoxAnsweringTest::answersEachBoxAndTellsItsText() {
    QFETCH(QByteArray, setting);
    QFETCH(bool, yes);
    qputenv("PELMAR_ANSWER_BOXES", setting);
    const auto answering = BoxAnsweringFromEnvironment();
    QVERIFY(answering != nullptr);
    QtPanelWindow window;
    window.show();
    StderrCapture err;
    // Both return only because the boxes are answered: there is no operator.
    window.MessageBox("Нарушена связь с прибором");
    QCOMPARE(window.AskYesNo("Сбросить дозу ?"), yes);
    QCOMPARE(err.Text(), QString("pelmar: message box: Нарушена связь с прибором\n"
                                 "pelmar: message box: Сбросить дозу ?\n"));
}

void BoxAnsweringTest::isOffWithoutTheVariable() {
    qunsetenv("PELMAR_ANSWER_BOXES");
    QVERIFY(BoxAnsweringFromEnvironment() == nullptr);
    qputenv("PELMAR_ANSWER_BOXES", "");
    QVERIFY(BoxAnsweringFromEnvironment() == nullptr);
}

}  // namespace pelmar

QTEST_MAIN(pelmar::BoxAnsweringTest)
#include "box_answering_test.moc"
