// The controls each device kind lacks (the kind table's column), as the panel's control
// identifiers, disabled once at connect.
#pragma once

#include <vector>

#include "device/kind_table.h"

namespace pelmar {

// The panel's control for a control the kind table names.
int ControlId(KindControl control);

// In the order they are disabled; empty for kinds that lack nothing (0, 2, 3, 4, others).
std::vector<int> DisabledControls(int kind);

}  // namespace pelmar
