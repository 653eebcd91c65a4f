// The handler only writes a byte, or, after the grace, restores the default and raises again;
// the clock it reads is the monotonic one, which is safe there.
#include "platform/linux/stop_signal_pipe.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace pelmar {

namespace {

int g_pipe[2] = {-1, -1};
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr long long kNanosPerSecond = 1000000000LL;
volatile sig_atomic_t g_stopSeen = 0;
long long g_firstStopNs = 0;
long long g_graceNs = 0;

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

extern "C" void OnStationStop(int signal) {
    const int saved = errno;
    if (g_stopSeen == 0) {
        g_stopSeen = 1;
        g_firstStopNs = MonotonicNs();
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    } else if (MonotonicNs() - g_firstStopNs > g_graceNs) {
        struct sigaction fallBack = {};
        fallBack.sa_handler = SIG_DFL;
        sigemptyset(&fallBack.sa_mask);
        sigaction(signal, &fallBack, nullptr);
        raise(signal);
    }
    errno = saved;
}

}  // namespace

StopSignalPipe::StopSignalPipe(std::chrono::milliseconds grace) {
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_stopSeen = 0;
    g_graceNs = std::chrono::duration_cast<std::chrono::nanoseconds>(grace).count();
    struct sigaction action = {};
    action.sa_handler = OnStationStop;
    sigemptyset(&action.sa_mask);
    // Every stop signal is held while the handler runs, so its two variables never race.
    for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

StopSignalPipe::~StopSignalPipe() {
    if (g_pipe[0] < 0) return;
    // After a stop the program is ending: the handler stays, so the repeat a closed terminal
    // sends while the last destructors run is still the same request and not a kill. It no
    // longer writes (a stop was seen), so the pipe may go.
    if (g_stopSeen == 0) {
        for (const int signal : kStopSignals) std::signal(signal, SIG_DFL);
    }
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

int StopSignalPipe::Fd() const {
    return g_pipe[0];
}

bool StopSignalPipe::Take() {
    if (g_pipe[0] < 0) return false;
    bool seen = false;
    char bytes[16];
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) seen = true;
    return seen;
}

}  // namespace pelmar
