// The application icon: one 32 x 32 picture, 32 bits per pixel with alpha.
#pragma once

#include <cstdint>

namespace pelmar {

struct IconImage {
    int width;
    int height;
    const std::uint32_t* argb;  // width * height pixels, row by row from the top, 0xAARRGGBB
};

// Icon 128, IDR_MAINFRAME among the program's resources.
constexpr int IDR_MAINFRAME = 128;
const IconImage& MainIcon();

}  // namespace pelmar
