// End to end: an operator's session on the real window over the Linux drives, with the meter
// stand-in mounted by FUSE. The stand-in's own log must hold exactly the commands asked for,
// in order, and the meter must be free again (PC link 0) once the panel has gone.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/prctl.h>

#include <csignal>

#include "app/cpelmar_app.h"
#include "platform/linux/linux_drive_services.h"
#include "platform/qt/qt_panel_window.h"
#include "qt/window_rig.h"
#include "res/control_ids.h"

namespace pelmar {
namespace {

// meter-sim mounted in a temporary folder for the life of the object; unmounted even when
// the test fails half-way, so no stale mount is left behind.
class MountedMeter {
public:
    // Empty on success, otherwise why FUSE cannot be used here.
    QString Start() {
        const QString program = qEnvironmentVariable("PELMAR_METER_SIM");
        if (program.isEmpty()) return "PELMAR_METER_SIM names no meter-sim program";
        if (!QFile::exists("/dev/fuse")) return "no /dev/fuse";
        QDir(m_dir.path()).mkdir("meter");
        m_sim.setProcessChannelMode(QProcess::MergedChannels);
        // Should this test die, the stand-in gets SIGTERM and unmounts itself.
        m_sim.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_sim.start(program, {MountPoint(), "--log", LogPath()});
        for (int i = 0; i < 100 && !QFile::exists(MountPoint() + "/DATA.TXT"); ++i) {
            if (m_sim.waitForFinished(100)) {
                return "meter-sim ended with " + QString::number(m_sim.exitCode()) + ": " +
                       QString::fromLocal8Bit(m_sim.readAll());
            }
        }
        return QFile::exists(MountPoint() + "/DATA.TXT") ? QString() : "meter-sim did not mount";
    }
    ~MountedMeter() { Stop(); }
    // SIGTERM: meter-sim unmounts and exits; its log is complete afterwards.
    void Stop() {
        if (m_sim.state() == QProcess::NotRunning) return;
        m_sim.terminate();
        if (!m_sim.waitForFinished(5000)) {
            QProcess::execute("fusermount3", {"-u", MountPoint()});
            m_sim.waitForFinished(2000);
        }
    }
    bool StoppedCleanly() const {
        return m_sim.exitStatus() == QProcess::NormalExit && m_sim.exitCode() == 0;
    }
    QString MountPoint() const { return m_dir.path() + "/meter"; }
    QString LogPath() const { return m_dir.path() + "/commands.log"; }

private:
    QTemporaryDir m_dir;
    QProcess m_sim;
};

struct LoggedCommand {
    QString verdict;
    QString text;
};

// Lines of the stand-in's log: SECONDS VERDICT "COMMAND" [(reason)]; polls left out.
std::vector<LoggedCommand> CommandsOtherThanPolls(const QString& logPath) {
    QFile file(logPath);
    std::vector<LoggedCommand> commands;
    if (!file.open(QIODevice::ReadOnly)) return commands;
    static const QRegularExpression line(R"re(^[0-9.]+ (\S+) "(.*)")re");
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
        if (m.hasMatch() && m.captured(2) != "2")
            commands.push_back({m.captured(1), m.captured(2)});
    }
    return commands;
}

// What the operator does, once the panel is on screen. Whatever goes wrong, the session
// ends with Escape so that the modal run returns.
void OperatorSession(QtPanelWindow& window, QStringList& trouble) {
    if (!QTest::qWaitForWindowActive(&window)) trouble << "the panel never became active";

    window.SetFocus(IDC_MODE);
    QTest::keyClick(window.Control(IDC_MODE), Qt::Key_Down);  // "Гамма" to "Доза"

    auto* threshold = qobject_cast<QLineEdit*>(window.Control(IDC_THRESHOLD));
    QTest::mouseClick(threshold, Qt::LeftButton);
    threshold->selectAll();
    QTest::keyClicks(threshold, "25");
    QTest::keyClick(threshold, Qt::Key_Return);

    QWidget* clicks = window.Control(IDC_CLICKS);
    QTest::mouseClick(clicks, Qt::LeftButton, {}, QPoint(8, clicks->height() / 2));

    QWidget* reset = window.Control(IDC_RESET_DOSE);
    if (!reset->isVisible()) trouble << "the reset button is not shown in dose mode";
    {
        BoxAnswerer yes(QMessageBox::Yes);
        QTest::mouseClick(reset, Qt::LeftButton);
        if (yes.Seen().size() != 1) trouble << "the reset question was not asked once";
    }

    // The panel has the keyboard again once the box is gone.
    if (!QTest::qWaitFor([&] { return window.isActiveWindow(); })) {
        trouble << "the panel did not get the keyboard back";
    }
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, Qt::Key_Escape);
}

}  // namespace

class OperatorSessionTest : public QObject {
    Q_OBJECT

private slots:
    void sessionReachesTheMeterAsExactlyTheseCommands();
};

void OperatorSessionTest::sessionReachesTheMeterAsExactlyTheseCommands() {
    MountedMeter meter;
    const QString whyNot = meter.Start();
    if (!whyNot.isEmpty()) QSKIP(qPrintable(whyNot));
    // Letter D is bound to the stand-in, so no other mount on this machine is taken first.
    qputenv("PELMAR_DRIVE_D", meter.MountPoint().toLocal8Bit());

    LinuxDriveServices drives;
    SilentSound sound;
    QtPanelWindow window;
    CPelmarApp panel(window, window, drives, sound);
    QStringList trouble;
    QTimer::singleShot(0, &window, [&] { OperatorSession(window, trouble); });
    QCOMPARE(panel.InitInstance(), 0);
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble.join("; ")));

    QFile data(meter.MountPoint() + "/DATA.TXT");
    QVERIFY(data.open(QIODevice::ReadOnly));
    const QByteArray status = data.readAll();
    data.close();
    QVERIFY2(status.contains(",l0,"), status.constData());

    meter.Stop();
    QVERIFY(meter.StoppedCleanly());
    const std::vector<LoggedCommand> logged = CommandsOtherThanPolls(meter.LogPath());
    QStringList texts;
    for (const LoggedCommand& c : logged) {
        texts << c.text;
        QCOMPARE(c.verdict, QStringLiteral("ok"));
    }
    // Dose mode, its threshold, the clicks off (the stand-in starts with sound 129), the
    // dose reset, and the three closing commands.
    QCOMPARE(texts, (QStringList{"l1", "S2", "D25.000000", "O1", "d", "Z", "l0", "a"}));
}

}  // namespace pelmar

QTEST_MAIN(pelmar::OperatorSessionTest)
#include "operator_session_test.moc"
