// A past record opened from the panel's menu on the Qt window: the open dialog answered
// through its seam, each record in a chart window of its own titled after its file and owned
// by the panel, gone once closed; bad lines and a refusal said in one box; the meter sent
// nothing.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include "history/record_texts.h"
#include "panel/panel_menu.h"
#include "platform/qt/qt_chart_window.h"
#include "res/control_ids.h"
#include "window_rig.h"

namespace pelmar {
namespace {

QString RecordText(int lines) {
    QString text =
        QStringLiteral("time,serial,kind,mode,value,unit,threshold,alarm,background\r\n");
    for (int i = 0; i < lines; ++i) {
        // The row number fills the seconds, padded to two digits, so up to 60 rows keep a valid
        // time. It is also appended to the value: row 7 reads 10:00:07 and 0.17, row 12 reads
        // 0.112.
        text += QStringLiteral("2027-01-05T10:00:%1+00:00,7,4,1,0.1%2,мкЗв/ч,0.3,0,0.1\r\n")
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(i);
    }
    return text;
}

// The path comes back even if the file could not be opened, so a failed write shows only in the
// checks that follow.
std::string Written(const QTemporaryDir& folder, const char* name, const QString& text) {
    const QString path = folder.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    return QFile::encodeName(path).toStdString();
}

// The record windows open now, by title.
QList<QtChartWindow*> RecordWindows() {
    QList<QtChartWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* chart = qobject_cast<QtChartWindow*>(w);
        // A closed window may still be listed until Qt deletes it, hence the test for visibility.
        if (chart != nullptr && chart->isVisible() &&
            chart->windowTitle().startsWith(QStringLiteral("График — "))) {
            found << chart;
        }
    }
    return found;
}

void Settle() {
    QApplication::processEvents();
    // The wait also lets Qt carry out deferred deletions, which a bare processEvents() may leave
    // pending.
    QTest::qWait(30);
    QApplication::processEvents();
}

}  // namespace

class RecordViewTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function; if it fails, that function is skipped.
    void init() { QVERIFY(m_folder.isValid()); }
    void eachRecordOpensInAChartWindowOfItsOwn();
    void badLinesAndARefusalAreSaidInOneBox();

private:
    void Open(WindowRig& rig, const std::string& path) {
        // The path is captured by value, so the chooser stays valid after this call returns. An
        // empty path stands for a cancelled dialog.
        rig.window.SetRecordChooser([path](QWidget*) { return path; });
        rig.dialog->OnNotify(Notification::Command, IDM_OPEN_RECORD);
        Settle();
    }
    QTemporaryDir m_folder;
};

void RecordViewTest::eachRecordOpensInAChartWindowOfItsOwn() {
    WindowRig rig;
    rig.ConnectAndShow();
    rig.window.KillTimer(ID_REFRESH_TIMER);
    // Taken once the timer is stopped, so no timed refresh can add a command before the comparison
    // below.
    const std::vector<std::string> before = rig.Commands();
    Open(rig, Written(m_folder, "a.csv", RecordText(30)));
    Open(rig, Written(m_folder, "b.csv", RecordText(5)));
    Open(rig, std::string());  // cancelled
    QList<QtChartWindow*> open = RecordWindows();
    QCOMPARE(open.size(), 2);
    QStringList titles;
    for (QtChartWindow* w : open) titles << w->windowTitle();
    titles.sort();
    QCOMPARE(titles,
             (QStringList{QStringLiteral("График — a.csv"), QStringLiteral("График — b.csv")}));
    for (QtChartWindow* w : open) {
        QCOMPARE(w->parentWidget(), &rig.window);
        // topLevelWidgets() promises no order, so either record's row count is accepted here and
        // the titles are sorted above.
        QVERIFY(w->Layout().figures.count == 5 || w->Layout().figures.count == 30);
    }
    QVERIFY(rig.window.Chart() == nullptr);
    QCOMPARE(rig.Commands(), before);

    // QPointer turns null when the window is deleted; the raw pointer left in the list would
    // dangle.
    QPointer<QtChartWindow> closed = open[0];
    QTest::keyClick(closed, Qt::Key_Escape);
    Settle();
    QVERIFY(closed.isNull());
    QCOMPARE(RecordWindows().size(), 1);
    QVERIFY(rig.window.isVisible());
}

void RecordViewTest::badLinesAndARefusalAreSaidInOneBox() {
    WindowRig rig;
    rig.ConnectAndShow();
    rig.window.KillTimer(ID_REFRESH_TIMER);
    const std::string bad = Written(m_folder, "bad.csv", RecordText(3) + QStringLiteral("x\r\n"));
    const std::string list =
        Written(m_folder, "list.txt", QStringLiteral("Hello, this is my shopping list\n"));
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        Open(rig, bad);
        QTRY_COMPARE(answerer.Seen().size(), std::size_t{1});
        QCOMPARE(answerer.Seen()[0].text,
                 QString::fromUtf8(history::text::kRecordBadLines) + QStringLiteral(" 1 ") +
                     QString::fromUtf8(history::text::kRecordFirstBadLine) + QStringLiteral(" 5)"));
    }
    // The three good rows still open a window despite the bad line.
    QCOMPARE(RecordWindows().size(), 1);
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        Open(rig, list);
        QTRY_COMPARE(answerer.Seen().size(), std::size_t{1});
        QCOMPARE(answerer.Seen()[0].text, QString::fromUtf8(history::text::kRecordNoHeader));
    }
    // The one window is still that of bad.csv: the refused file added none.
    QCOMPARE(RecordWindows().size(), 1);
}

}  // namespace pelmar

QTEST_MAIN(pelmar::RecordViewTest)
#include "record_view_test.moc"
