// Starts meter-sim on a fresh temporary folder and takes it down again, whatever happened:
// the child is stopped and the mount removed, so no test leaves a mount behind.
#pragma once

#include <sys/types.h>
#include <memory>
#include <string>
#include <vector>

namespace metersim {

class MountedMeter {
    struct Key {};

public:
    explicit MountedMeter(Key) {}

    // Mounts with the given extra options (a --log is always added). On failure returns null
    // and says why in *whyNot; *fuseMissing tells "this machine cannot use FUSE" (skip) from
    // "meter-sim misbehaved" (fail).
    static std::unique_ptr<MountedMeter> Start(const std::vector<std::string>& options,
                                               std::string* whyNot, bool* fuseMissing);
    ~MountedMeter();
    MountedMeter(const MountedMeter&) = delete;
    MountedMeter& operator=(const MountedMeter&) = delete;

    const std::string& MountPoint() const { return m_mountPoint; }
    // The temporary folder that holds the mount point, the log and the captured stderr.
    const std::string& Folder() const { return m_folder; }
    std::string Path(const char* name) const { return m_mountPoint + "/" + name; }
    // The lines of the --log file so far.
    std::vector<std::string> LogLines() const;
    // What meter-sim has said on stderr so far (its fault cues among it).
    std::string Said() const;

    // Sends the signal and waits; the exit status, or -1 when it had to be killed.
    int Stop(int signal = 15 /* SIGTERM */);
    bool IsMounted() const;
    // Stops it and takes off a mount it left behind (one killed leaves a dead mount), so
    // that the bare mount-point folder shows again.
    void TakeDown();

private:
    std::string m_folder;
    std::string m_mountPoint;
    std::string m_logPath;
    std::string m_stderrPath;
    pid_t m_pid = -1;
};

// A whole file as text; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The path of the meter-sim program under test.
const char* MeterSimProgram();

// Whether the mount table lists a meter stand-in at this folder.
bool MeterMountedAt(const std::string& folder);

}  // namespace metersim
