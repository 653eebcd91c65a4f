// How the program ends, so that scripts and service managers can tell, on every platform.
#pragma once

namespace pelmar {

// The operator's exit (a stop signal takes the same road, and so do the help and the
// version).
constexpr int kExitOperator = 0;
// No display to open the panel on.
constexpr int kExitNoDisplay = 1;
// The command line was refused.
constexpr int kExitUsage = 2;
// The panel ended because no meter was found or the link to it failed.
constexpr int kExitNoLink = 3;
// --view: the record could not be opened or is not a record, so no chart was shown.
constexpr int kExitNoRecord = 4;

}  // namespace pelmar
