// The texts of the mode table's values.
#include "device/mode_table.h"

#include "device/number_text.h"

namespace pelmar {

std::string BaseUnitText(const ModeRow& row, double value) {
    return FormatFixed(value, row.decimals);
}

}  // namespace pelmar
