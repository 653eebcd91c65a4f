// The controls each device kind lacks, disabled once at connect.
#pragma once

#include <cstddef>

namespace pelmar {

struct ControlList {
    const int* ids;
    std::size_t count;
};

// In the order they are disabled; empty for kinds that lack nothing (0, 2, 3, 4, others).
ControlList DisabledControls(int kind);

}  // namespace pelmar
