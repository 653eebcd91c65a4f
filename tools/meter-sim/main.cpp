// meter-sim: mounts a stand-in for the meter's removable disk, for the panel, its tests and
// operator training.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "meter_disk.h"
#include "meter_model.h"
#include "sim_options.h"

namespace {

// Checks everything that can fail early, then builds the simulated meter and serves its disk until
// Run returns. Options come first, then the mount folder, the log file and the FUSE device, so a
// bad start ends before anything is mounted. The exit code is 2 for a usage error, 1 when FUSE is
// missing, and otherwise what Run returns. One SteadyClock serves both model and disk, so their
// times share a start and ignore changes to the PC's clock.
class SteadyClock : public metersim::MonotonicClock {
public:
    double Seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// The meter's clock starts at the PC's local time, as if it had been set before.
metersim::CivilTime LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    metersim::CivilTime time;
    // The remainder keeps the sign of the dividend, so 1999 gives -1 and the next line makes it
    // 99; 2024 gives 24.
    time.year = (local.tm_year + 1900 - 2000) % 100;
    if (time.year < 0) time.year += 100;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
    return time;
}

int Usage(const std::string& message) {
    std::cerr << "meter-sim: " << message << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    metersim::ParsedOptions parsed = metersim::ParseOptions(args);
    if (!parsed.ok) return Usage(parsed.error);
    metersim::SimOptions& options = parsed.options;
    if (options.help) {
        std::cout << metersim::HelpText();
        return 0;
    }
    if (options.version) {
        std::cout << metersim::VersionText();
        return 0;
    }

    struct stat st;
    if (stat(options.mountPoint.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return Usage("mount point " + options.mountPoint + " is not a folder");
    }
    metersim::CommandLog log;
    // An empty path also succeeds, so running without a log is no error.
    if (!log.Open(options.logPath)) {
        return Usage("cannot open the log file " + options.logPath + ": " + std::strerror(errno));
    }
    if (access("/dev/fuse", F_OK) != 0) {
        std::cerr << "meter-sim: FUSE cannot be used here: /dev/fuse is missing" << std::endl;
        return 1;
    }

    // Must be set before the model is built, since the model receives the configuration in its
    // constructor.
    options.config.clockAtStart = LocalTimeNow();
    SteadyClock clock;
    metersim::MeterModel model(options.config, clock);
    metersim::MeterDisk disk(model, clock, log, options.faults);
    return disk.Run(options.mountPoint);
}
