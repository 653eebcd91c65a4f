// One line of the command log: when a block arrived, what the meter made of it, and why it
// was not acted on.
#pragma once

#include <string>

#include "meter_model.h"

namespace metersim {

// "12.345 ok \"S1\"", "12.346 rejected \"R9\" (log interval must be ...)",
// "12.347 malformed \"GARBAGE\" (no COMMANDLINE: prefix)". No line break inside.
std::string FormatLogLine(double secondsSinceStart, const CommandOutcome& outcome);

const char* VerdictName(Verdict verdict);

}  // namespace metersim
