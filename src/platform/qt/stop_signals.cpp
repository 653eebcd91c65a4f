// A signal handler may do next to nothing: it writes one byte into a pipe, and the event loop
// reads it and runs the exit action on the user-interface thread. Only the first stop signal
// asks for it; the handler tells a repeat from a late one by the monotonic clock, which is
// safe to read there.
#include "platform/qt/stop_signals.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

#include <QSocketNotifier>

namespace pelmar {

namespace {

int g_pipe[2] = {-1, -1};
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr long long kNanosPerSecond = 1000000000LL;

volatile sig_atomic_t g_stopSeen = 0;
// Written by the handler for the first signal only, read by it for the later ones; the
// handler masks every stop signal while it runs, so the two never overlap.
long long g_firstStopNs = 0;
long long g_graceNs = 0;

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

extern "C" void OnStopSignal(int signal) {
    const int saved = errno;
    if (g_stopSeen == 0) {
        g_stopSeen = 1;
        g_firstStopNs = MonotonicNs();
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    } else if (MonotonicNs() - g_firstStopNs > g_graceNs) {
        // The exit action has had its time: this signal ends the program as if there were no
        // handler. It is blocked while the handler runs and strikes as soon as it returns.
        struct sigaction fallBack = {};
        fallBack.sa_handler = SIG_DFL;
        sigemptyset(&fallBack.sa_mask);
        sigaction(signal, &fallBack, nullptr);
        raise(signal);
    }
    errno = saved;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop, std::chrono::milliseconds grace)
    : m_onStop(std::move(onStop)) {
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_stopSeen = 0;
    g_graceNs = std::chrono::duration_cast<std::chrono::nanoseconds>(grace).count();
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        m_notifier->setEnabled(false);
        if (m_onStop) m_onStop();
    });
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

StopSignals::~StopSignals() {
    if (!m_notifier) return;
    for (const int signal : kStopSignals) std::signal(signal, SIG_DFL);
    m_notifier.reset();
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace pelmar
