// The command log: one line per block the meter received, saying when it arrived, what the
// meter made of it, and why it was not acted on.
#pragma once

#include <fstream>
#include <string>

#include "meter_model.h"

namespace metersim {

// "12.345 ok \"S1\"", "12.346 rejected \"R9\" (log interval must be ...)",
// "12.347 malformed \"GARBAGE\" (no COMMANDLINE: prefix)". No line break inside.
std::string FormatLogLine(double secondsSinceStart, const CommandOutcome& outcome);

const char* VerdictName(Verdict verdict);

// Every block the meter receives, as a line in an optional file; refusals also on stderr.
class CommandLog {
public:
    // An empty path keeps no file. False when the file cannot be opened.
    bool Open(const std::string& path);
    void Record(double secondsSinceStart, const CommandOutcome& outcome);

private:
    std::ofstream m_file;
};

}  // namespace metersim
