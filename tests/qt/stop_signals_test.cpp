// SIGTERM, SIGINT and SIGHUP run the exit action once, from the event loop; a stop signal of
// any kind within the grace after the first is the same request, a later one ends the
// program at once, whether the first was handled yet or not.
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
    void aRepeatWithinTheGraceIsTheSameRequest_data();
    void aRepeatWithinTheGraceIsTheSameRequest();
    void aStopSignalAfterTheGraceEndsTheProgramAtOnce_data();
    void aStopSignalAfterTheGraceEndsTheProgramAtOnce();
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

namespace {

struct SignalPair {
    const char* name;
    int first, second;
};

// The shell's SIGHUP and the kernel's, a repeated SIGTERM, and mixed kinds.
const SignalPair kPairs[] = {{"HUP HUP", SIGHUP, SIGHUP},
                             {"TERM TERM", SIGTERM, SIGTERM},
                             {"INT TERM", SIGINT, SIGTERM},
                             {"HUP INT", SIGHUP, SIGINT},
                             {"TERM HUP", SIGTERM, SIGHUP}};

// The child's exit status when it lived on: 10 plus the number of exit actions it ran.
constexpr int kLivedOn = 10;

// `idle`: the second signal comes before the exit action has started; `running`: after.
void AddPairs(const char* idle, const char* running) {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("loopRan");  // the exit action started before the second came
    for (const SignalPair& p : kPairs) {
        QTest::addRow("%s, %s", p.name, idle) << p.first << p.second << false;
        QTest::addRow("%s, %s", p.name, running) << p.first << p.second << true;
    }
}

// Runs the event loop until the exit action has started, for at most a second.
bool WaitForStart(const bool& started) {
    for (int i = 0; i < 100 && !started; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return started;
}

// Two stop signals in a child process, `gapMs` apart; the exit action never ends the
// program. Its wait status: exited with kLivedOn plus the number of exit actions it ran, or
// ended by a signal.
int TwoSignalsInAChild(int first, int second, bool loopRan, std::chrono::milliseconds grace,
                       int gapMs) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        int runs = 0;
        bool started = false;
        const StopSignals stop(
            [&] {
                started = true;
                ++runs;
            },
            grace);
        std::raise(first);
        if (loopRan && !WaitForStart(started)) _exit(2);
        if (gapMs > 0) usleep(static_cast<useconds_t>(gapMs) * 1000);
        std::raise(second);
        // Whatever the second asked for has had its chance to run.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        _exit(kLivedOn + runs);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child ? status : -1;
}

QString Described(int status) {
    if (WIFEXITED(status)) return QString("exited with %1").arg(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return QString("killed by signal %1").arg(WTERMSIG(status));
    return QString("wait status %1").arg(status);
}

}  // namespace

void StopSignalsTest::aRepeatWithinTheGraceIsTheSameRequest_data() {
    AddPairs("0 ms apart", "action running");
}

// The child lives on and runs the exit action once.
void StopSignalsTest::aRepeatWithinTheGraceIsTheSameRequest() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, loopRan);
    const int status = TwoSignalsInAChild(first, second, loopRan, StopSignals::kGrace, 0);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == kLivedOn + 1,
             qPrintable(Described(status)));
}

void StopSignalsTest::aStopSignalAfterTheGraceEndsTheProgramAtOnce_data() {
    AddPairs("action never started", "action stuck");
}

// The grace shortened to 100 ms; the second signal comes 150 ms after the first, with the
// exit action stuck (it never ends the program) or never started (a transfer that hangs).
void StopSignalsTest::aStopSignalAfterTheGraceEndsTheProgramAtOnce() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, loopRan);
    const int status =
        TwoSignalsInAChild(first, second, loopRan, std::chrono::milliseconds(100), 150);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == second, qPrintable(Described(status)));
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
