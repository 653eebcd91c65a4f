// Child process and mount bookkeeping for the tests and benchmarks that need a live meter.
#include "mounted_meter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Runs the real meter-sim program as a child process on a temporary folder and clears everything
// away afterwards. Start makes the folder, spawns the child and polls the mount table until the
// mount shows up or the child ends. Stop signals and reaps the child, TakeDown also removes a
// mount left behind, and the destructor then deletes the files and folders. The process id ties
// these together: -1 means there is no child to signal, so it is reset as soon as the child has
// been reaped.
extern char** environ;

namespace metersim {

namespace {

// How long a starting or stopping meter-sim gets; generous for a loaded CI machine. Not a
// speed check: only a guard against waiting for ever.
constexpr auto kPatience = std::chrono::seconds(20);
constexpr auto kStep = std::chrono::milliseconds(5);

// Waits for the child to end; its exit status, -2 while it still runs at the deadline.
int WaitForExit(pid_t pid, std::chrono::steady_clock::duration patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (true) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // Death by a signal is reported as in a shell, 128 plus the signal number, so SIGTERM
        // gives 143.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // waitpid itself failed, for instance because the child was already reaped; waiting longer
        // would not help.
        if (done < 0) return -3;
        // Tested after waitpid, so a patience of zero still polls once. Start relies on this to
        // ask whether the child is alive.
        if (std::chrono::steady_clock::now() >= deadline) return -2;
        std::this_thread::sleep_for(kStep);
    }
}

// Runs a helper found through PATH and drops its result; callers have to check the effect
// themselves.
void RunQuietly(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
        WaitForExit(pid, kPatience);
    }
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string MountedMeter::Said() const {
    return ReadWholeFile(m_stderrPath);
}

const char* MeterSimProgram() {
    return METER_SIM_PROGRAM;
}

bool MeterMountedAt(const std::string& folder) {
    std::ifstream mountinfo("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mountinfo, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        fields >> id >> parent >> device >> root >> point;
        // The fifth field of a mountinfo line is the mount point. The kernel writes a space in a
        // path as an escape, so a folder with spaces would not match.
        if (point != folder) continue;
        // A varying number of optional fields precedes the dash, so the file system type is found
        // by searching for it, not by counting fields.
        const std::size_t dash = line.find(" - ");
        // The 18 characters include the space after the type, so a longer type name that begins
        // the same way is not accepted.
        if (dash != std::string::npos && line.compare(dash + 3, 18, "fuse.pelmar-meter ") == 0) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<MountedMeter> MountedMeter::Start(const std::vector<std::string>& options,
                                                  std::string* whyNot, bool* fuseMissing) {
    *fuseMissing = false;
    if (access("/dev/fuse", F_OK) != 0) {
        *fuseMissing = true;
        *whyNot = "/dev/fuse is missing: this machine cannot use FUSE";
        return nullptr;
    }
    // A writable array, because mkdtemp puts the real name in place of the X characters.
    char folderTemplate[] = "/tmp/meter-sim-test-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr) {
        *whyNot = "cannot make a temporary folder";
        return nullptr;
    }
    // From here on every early return destroys this object, and its destructor removes the folder
    // and stops any child.
    auto meter = std::make_unique<MountedMeter>(Key{});
    meter->m_folder = folderTemplate;
    meter->m_mountPoint = meter->m_folder + "/disk";
    meter->m_logPath = meter->m_folder + "/commands.log";
    meter->m_stderrPath = meter->m_folder + "/stderr.txt";
    mkdir(meter->m_mountPoint.c_str(), 0755);

    std::vector<std::string> args = {MeterSimProgram(), meter->m_mountPoint, "--log",
                                     meter->m_logPath};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must stay unchanged until the spawn.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, meter->m_stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned =
        posix_spawn(&meter->m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // After a failed spawn the id has no defined value, and Stop must not signal a process
        // that is not ours.
        meter->m_pid = -1;
        *whyNot = std::string("cannot start ") + MeterSimProgram();
        return nullptr;
    }

    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!MeterMountedAt(meter->m_mountPoint)) {
        const int status = WaitForExit(meter->m_pid, std::chrono::seconds(0));
        if (status != -2) {
            // The child has been reaped and its id may be reused, so it must not be signalled
            // later.
            meter->m_pid = -1;
            const std::string said = ReadWholeFile(meter->m_stderrPath);
            // Exit status 1 is meter-sim's "FUSE cannot be used here".
            *fuseMissing = status == 1;
            *whyNot = "meter-sim exited with " + std::to_string(status) + ": " + said;
            return nullptr;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            *whyNot = "meter-sim did not mount in time";
            // The child is still running here; m_pid is kept so that the destructor stops it.
            return nullptr;
        }
        std::this_thread::sleep_for(kStep);
    }
    return meter;
}

int MountedMeter::Stop(int signal) {
    // Makes a second Stop harmless, such as the one from the destructor after a test has already
    // stopped the meter.
    if (m_pid < 0) return -1;
    kill(m_pid, signal);
    int status = WaitForExit(m_pid, kPatience);
    if (status == -2) {
        kill(m_pid, SIGKILL);
        WaitForExit(m_pid, kPatience);
        status = -1;
    }
    m_pid = -1;
    return status;
}

bool MountedMeter::IsMounted() const {
    return MeterMountedAt(m_mountPoint);
}

void MountedMeter::TakeDown() {
    Stop();
    if (IsMounted()) {
        // A child that died without unmounting leaves a dead mount: take it off lazily.
        if (umount2(m_mountPoint.c_str(), MNT_DETACH) != 0) {
            // umount2 needs privileges that an ordinary user lacks; fusermount3 can detach the
            // user's own FUSE mount.
            RunQuietly({"fusermount3", "-u", "-z", m_mountPoint});
        }
    }
}

MountedMeter::~MountedMeter() {
    // The mount has to go first, and the files before their folder, since rmdir removes only empty
    // directories that are not mount points.
    TakeDown();
    unlink(m_logPath.c_str());
    unlink(m_stderrPath.c_str());
    rmdir(m_mountPoint.c_str());
    rmdir(m_folder.c_str());
}

std::vector<std::string> MountedMeter::LogLines() const {
    std::vector<std::string> lines;
    std::ifstream in(m_logPath);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace metersim
