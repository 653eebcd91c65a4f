// The icon's rows filtered and deflated by zlib at its best; res/png/ frames them in the
// signature, IHDR, one IDAT and IEND.
#include "platform/win32/gen/png_file.h"

#include <zlib.h>

#include <cstddef>
#include <cstdlib>
#include <utility>

#include "res/png/png_image.h"

namespace pelmar {
namespace {

int Paeth(int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc) return left;
    return pb <= pc ? up : upLeft;
}

// The rows as the format stores them, each behind its filter byte, every row filtered with
// `filter` (0 none, 1 left, 2 up, 3 average, 4 Paeth).
std::vector<std::uint8_t> FilteredRows(const std::vector<std::uint8_t>& rgba, std::size_t width,
                                       std::size_t height, int filter) {
    const std::size_t rowBytes = width * 4;
    std::vector<std::uint8_t> out;
    out.reserve((rowBytes + 1) * height);
    for (std::size_t y = 0; y < height; ++y) {
        out.push_back(static_cast<std::uint8_t>(filter));
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const std::size_t at = y * rowBytes + i;
            const int left = i >= 4 ? rgba[at - 4] : 0;
            const int up = y > 0 ? rgba[at - rowBytes] : 0;
            const int upLeft = y > 0 && i >= 4 ? rgba[at - rowBytes - 4] : 0;
            int predicted = 0;
            switch (filter) {
                case 1:
                    predicted = left;
                    break;
                case 2:
                    predicted = up;
                    break;
                case 3:
                    predicted = (left + up) / 2;
                    break;
                case 4:
                    predicted = Paeth(left, up, upLeft);
                    break;
                default:
                    break;
            }
            out.push_back(static_cast<std::uint8_t>(rgba[at] - predicted));
        }
    }
    return out;
}

std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    out.resize(size);
    return out;
}

}  // namespace

std::vector<std::uint8_t> PngFile(const IconImage& picture) {
    if (picture.argb == nullptr || picture.width < 1 || picture.height < 1) return {};
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(width * height * 4);
    for (std::size_t i = 0; i < width * height; ++i) {
        const std::uint32_t p = picture.argb[i];
        for (const int shift : {16, 8, 0, 24})
            rgba.push_back(static_cast<std::uint8_t>(p >> shift));
    }
    // Every row through the same filter, whichever of the five deflates smallest: five
    // compressions of a picture this small cost nothing at build time.
    std::vector<std::uint8_t> idat;
    for (int filter = 0; filter <= 4; ++filter) {
        std::vector<std::uint8_t> deflated = Deflated(FilteredRows(rgba, width, height, filter));
        if (deflated.empty()) return {};
        if (idat.empty() || deflated.size() < idat.size()) idat = std::move(deflated);
    }

    return PngFrame(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                    PngColour::Rgba, idat);
}

}  // namespace pelmar
