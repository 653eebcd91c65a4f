// A picture as a PNG file: 8-bit RGBA, deflated by zlib. The .ico holds its 256-pixel image
// this way, as Windows since Vista reads it, at a fraction of the bitmap's size.
#pragma once

#include <cstdint>
#include <vector>

#include "res/icon.h"

namespace pelmar {

// The PNG file of the picture (straight alpha, as the picture is); empty when it has no
// pixels or a side below 1.
std::vector<std::uint8_t> PngFile(const IconImage& picture);

}  // namespace pelmar
