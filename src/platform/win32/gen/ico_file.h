// An icon file (.ico) from the icon's pixels: 32-bit images with their alpha channel and a
// mask for the systems that draw without alpha; an image 256 pixels a side as PNG instead.
#pragma once

#include <cstdint>
#include <vector>

#include "res/icon.h"

namespace pelmar {

// One image per picture, in the order given; empty when a picture is one the format cannot
// hold (no pixels, or a side outside 1..256), or when none is given.
std::vector<std::uint8_t> IcoFile(const std::vector<IconImage>& images);
std::vector<std::uint8_t> IcoFile(const IconImage& icon);

// The sizes Windows draws a program's icon at: the title bar and lists (16, 24), the
// desktop (32, 48) and the large views (256); 24 and 48 are also 16 and 32 at 150 %.
inline constexpr int kProgramIconSizes[] = {16, 24, 32, 48, 256};

}  // namespace pelmar
