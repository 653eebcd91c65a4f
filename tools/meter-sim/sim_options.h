// The command line of meter-sim: the mount point and the options that choose the meter.
#pragma once

#include <string>
#include <vector>

#include "fault_plan.h"
#include "meter_config.h"

namespace metersim {

struct SimOptions {
    std::string mountPoint;
    std::string logPath;  // empty: no command log
    MeterConfig config;
    FaultConfig faults;  // none unless asked for
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    bool ok = false;
    SimOptions options;
    std::string error;  // one line, without the program name, when !ok
};

// The arguments after the program name. Takes "--name value" and "--name=value".
ParsedOptions ParseOptions(const std::vector<std::string>& args);

std::string HelpText();

// "meter-sim VERSION", the version of the project it comes with.
std::string VersionText();

}  // namespace metersim
