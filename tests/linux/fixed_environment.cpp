// A fixed environment for the drive services in tests.
#include "fixed_environment.h"

#include <utility>

namespace pelmar::testing {

EnvironmentLookup FixedEnvironment(Variables variables) {
    return
        [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
            auto found = variables.find(name);
            if (found == variables.end()) return std::nullopt;
            return found->second;
        };
}

}  // namespace pelmar::testing
