// The program's command line: --help and --version; the panel itself takes no options.
#pragma once

#include <optional>

namespace pelmar {

constexpr int kExitUsage = 2;

// Handles the command line before any window exists. Returns the exit status when the
// program ends here (0 once the help or the version is printed, kExitUsage for anything else
// given), nothing when the panel is to run.
std::optional<int> HandleCommandLine(int argc, char** argv);

}  // namespace pelmar
