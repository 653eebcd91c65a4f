// The session around the disk's handlers: libfuse's messages, the stop signals and the mount.
#include "meter_session.h"

#include <signal.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

namespace metersim {

namespace {

// libfuse reports why a mount failed through its log; the last message becomes our one line.
std::string g_lastFuseMessage;
bool g_quietFuse = true;

void CaptureFuseLog(fuse_log_level level, const char* fmt, va_list ap) {
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    if (g_quietFuse) {
        if (level <= FUSE_LOG_ERR) g_lastFuseMessage = message;
    } else if (level <= FUSE_LOG_WARNING) {
        std::cerr << "meter-sim: " << message << std::endl;
    }
}

struct SessionDeleter {
    void operator()(fuse_session* se) const { fuse_session_destroy(se); }
};

// The session the signal handlers end; set only while the loop runs.
fuse_session* volatile g_session = nullptr;

void EndSession(int) {
    // fuse_session_exit only sets a flag; the interrupted read then lets the loop see it.
    if (g_session != nullptr) fuse_session_exit(g_session);
}

// SIGINT, SIGTERM and SIGHUP end the loop, whatever disposition the process inherited: a
// background job of a shell starts with SIGINT ignored, and libfuse's own handlers would
// then leave it ignored. The old dispositions come back when the run ends.
class StopSignals {
public:
    explicit StopSignals(fuse_session* se) {
        g_session = se;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = EndSession;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: the blocking read must return EINTR
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &action, &m_old[i]);
        }
        struct sigaction ignore;
        std::memset(&ignore, 0, sizeof ignore);
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &m_oldPipe);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &m_old[i], nullptr);
        }
        sigaction(SIGPIPE, &m_oldPipe, nullptr);
        g_session = nullptr;
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_old[std::size(kSignals)];
    struct sigaction m_oldPipe;
};

// The mount, taken off when the run ends.
class Mount {
public:
    Mount(fuse_session* se, const std::string& mountPoint)
        : m_ok(fuse_session_mount(se, mountPoint.c_str()) == 0), m_se(se) {}
    ~Mount() {
        if (m_ok) fuse_session_unmount(m_se);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok;
    fuse_session* m_se;
};

int CannotUse(const std::string& what) {
    std::cerr << "meter-sim: " << what
              << (g_lastFuseMessage.empty() ? "" : ": " + g_lastFuseMessage) << std::endl;
    return 1;
}

}  // namespace

int RunSession(const fuse_lowlevel_ops& ops, void* userdata, const std::string& mountPoint,
               fuse_session*& running) {
    fuse_set_log_func(CaptureFuseLog);
    const char* argv[] = {"meter-sim", "-o", "fsname=meter-sim,subtype=pelmar-meter"};
    fuse_args args = FUSE_ARGS_INIT(3, const_cast<char**>(argv));
    std::unique_ptr<fuse_session, SessionDeleter> session(
        fuse_session_new(&args, &ops, sizeof ops, userdata));
    fuse_opt_free_args(&args);
    if (!session) return CannotUse("FUSE cannot be used");
    const StopSignals signals(session.get());
    const Mount mount(session.get(), mountPoint);
    if (!mount.ok()) return CannotUse("FUSE cannot mount at " + mountPoint);
    g_quietFuse = false;
    running = session.get();
    // One request at a time: blocks are handled in the order they were written.
    const int result = fuse_session_loop(session.get());
    running = nullptr;
    // 0 after a signal or an unmount from outside: a clean stop.
    if (result < 0) {
        std::cerr << "meter-sim: the FUSE session failed: " << std::strerror(-result) << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace metersim
