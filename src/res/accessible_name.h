// The names a screen reader speaks for the panel's controls, derived from the template the
// way Windows names a field: by the label that stands beside it.
#pragma once

#include <cstddef>
#include <string>

#include "res/dialog_template.h"

namespace pelmar {

// The accessible name of control `index` of the template:
// - a button, check box or group box: its own text;
// - an edit or drop-down list: the nearest label to its left on its row, else a label just to
//   its right (the voice list's), else the title of the group box it lies in; the clock
//   fields add which part of the clock they hold ("Время, часы");
// - a static text: empty, since it is named by what it shows at run time.
std::string AccessibleName(const DialogTemplate& tmpl, std::size_t index);

// The index of the label or group box an edit or drop-down list is named by, or
// tmpl.controlCount when it has none (or is of another kind).
std::size_t LabelIndexOf(const DialogTemplate& tmpl, std::size_t index);

}  // namespace pelmar
