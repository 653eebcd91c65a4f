// An icon file (.ico) from the icon's pixels: one 32-bit image with its alpha channel and a
// mask for the systems that draw without alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "res/icon.h"

namespace pelmar {

std::vector<std::uint8_t> IcoFile(const IconImage& icon);

}  // namespace pelmar
