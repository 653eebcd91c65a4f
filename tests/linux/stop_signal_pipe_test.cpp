// The stop signals' handler against real signals, each case in a child process of its own,
// so a signal that kills does not take the test with it.
#include "platform/linux/stop_signal_pipe.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

namespace pelmar {
namespace {

using std::chrono::milliseconds;

struct StopCase {
    const char* name;
    bool stopFirst;  // a stop signal while the pipe is there
    milliseconds grace;
    milliseconds wait;  // after the pipe has gone, before the repeat
    bool survives;      // the repeat is not a kill
};

// What a panel sees at its end: the pipe made, maybe a stop, the pipe gone as main returns,
// then one more SIGHUP. The child tells what it saw by its exit status.
int RunChild(const StopCase& c) {
    const pid_t pid = fork();
    if (pid == 0) {
        bool taken = true;
        {
            StopSignalPipe pipe(c.grace);
            if (pipe.Fd() < 0) _exit(10);
            if (c.stopFirst) {
                raise(SIGHUP);
                taken = pipe.Take();
            }
        }
        std::this_thread::sleep_for(c.wait);
        raise(SIGHUP);
        _exit(taken ? 0 : 11);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -2;
    return status;
}

TEST(StopSignalPipe, ARepeatAfterThePipeHasGoneIsAKillOnlyWhereItWouldBeOne) {
    const StopCase cases[] = {
        // The shell's SIGHUP, then the kernel's while the last destructors run.
        {"repeat within the grace", true, milliseconds(5000), milliseconds(0), true},
        // A stuck end can still be stopped.
        {"repeat after the grace", true, milliseconds(1), milliseconds(20), false},
        // No stop came: the signal has its default back.
        {"no stop before", false, milliseconds(5000), milliseconds(0), false},
    };
    for (const StopCase& c : cases) {
        const int status = RunChild(c);
        if (c.survives) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << c.name << ": status " << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP)
                << c.name << ": status " << status;
        }
    }
}

}  // namespace
}  // namespace pelmar
