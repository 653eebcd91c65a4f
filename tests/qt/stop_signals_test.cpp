// SIGTERM, SIGINT and SIGHUP run the exit action once, from the event loop; a second stop
// signal of any kind ends the program at once, whether the first was handled yet or not.
#include "platform/qt/stop_signals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>

#include <csignal>

namespace pelmar {

class StopSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void eachStopSignalRunsTheExitActionOnceFromTheEventLoop_data();
    void eachStopSignalRunsTheExitActionOnceFromTheEventLoop();
    void aSecondStopSignalEndsTheProgramAtOnce_data();
    void aSecondStopSignalEndsTheProgramAtOnce();
    void defaultsComeBackWithTheHandlerGone();
};

void StopSignalsTest::eachStopSignalRunsTheExitActionOnceFromTheEventLoop_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void StopSignalsTest::eachStopSignalRunsTheExitActionOnceFromTheEventLoop() {
    QFETCH(int, signal);
    int runs = 0;
    const StopSignals stop([&runs] { ++runs; });
    QVERIFY(stop.Installed());
    std::raise(signal);
    // Not in the handler: the action waits for the event loop.
    QCOMPARE(runs, 0);
    QTRY_COMPARE(runs, 1);
    QTest::qWait(20);
    QCOMPARE(runs, 1);
}

void StopSignalsTest::aSecondStopSignalEndsTheProgramAtOnce_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("loopRan");  // the exit action started before the second came
    const struct {
        const char* name;
        int first, second;
    } pairs[] = {{"TERM TERM", SIGTERM, SIGTERM},
                 {"INT TERM", SIGINT, SIGTERM},
                 {"HUP INT", SIGHUP, SIGINT},
                 {"TERM HUP", SIGTERM, SIGHUP},
                 {"INT INT", SIGINT, SIGINT}};
    for (const auto& p : pairs) {
        QTest::addRow("%s, action stuck", p.name) << p.first << p.second << true;
        QTest::addRow("%s, before the loop", p.name) << p.first << p.second << false;
    }
}

// In a child process, which the second signal must kill; it exits with 3 if it lives on.
void StopSignalsTest::aSecondStopSignalEndsTheProgramAtOnce() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, loopRan);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        bool started = false;
        // An exit action that never ends the program, as when the meter does not answer.
        const StopSignals stop([&started] { started = true; });
        std::raise(first);
        if (loopRan) {
            for (int i = 0; i < 100 && !started; ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            if (!started) _exit(2);
        }
        std::raise(second);
        _exit(3);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(
        !WIFEXITED(status),
        qPrintable(
            QString("child exited with %1").arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1)));
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), second);
}

// Once the handler object is gone, the signals are the system's again.
void StopSignalsTest::defaultsComeBackWithTheHandlerGone() {
    {
        const StopSignals stop([] {});
    }
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now = {};
        QCOMPARE(sigaction(signal, nullptr, &now), 0);
        QVERIFY(now.sa_handler == SIG_DFL);
    }
}

}  // namespace pelmar

QTEST_GUILESS_MAIN(pelmar::StopSignalsTest)
#include "stop_signals_test.moc"
