// The application icon: a 32 x 32 picture, 32 bits per pixel with alpha, that can be drawn
// at any size.
#pragma once

#include <cstdint>
#include <vector>

namespace pelmar {

struct IconImage {
    int width;
    int height;
    const std::uint32_t* argb;  // width * height pixels, row by row from the top, 0xAARRGGBB
};

// Icon 128.
const IconImage& MainIcon();

// The same picture drawn anew at size x size pixels (0xAARRGGBB, row by row from the top),
// for the desktop's icon sizes; at 32 it is icon 128 exactly. Empty for a size below 1.
std::vector<std::uint32_t> DrawIcon(int size);

}  // namespace pelmar
