// An environment of a test's own, handed to the drive services in place of getenv.
#pragma once

#include <map>
#include <string>

#include "platform/linux/drive_table.h"

namespace pelmar::testing {

using Variables = std::map<std::string, std::string>;

// Answers with these variables only; every other name is unset.
EnvironmentLookup FixedEnvironment(Variables variables);

}  // namespace pelmar::testing
