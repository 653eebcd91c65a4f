// The .ico layout: a directory of one entry per image, then each image as a bitmap without
// its file header, twice as high as the picture (colour rows, then mask rows), rows from the
// bottom; or, at 256 pixels, as a PNG file.
#include "platform/win32/gen/ico_file.h"

#include "platform/win32/gen/png_file.h"

namespace pelmar {
namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

constexpr std::uint32_t kHeadBytes = 6;
constexpr std::uint32_t kEntryBytes = 16;
constexpr std::uint32_t kInfoHeaderBytes = 40;

// The format holds 1 to 256 pixels a side.
bool Holdable(const IconImage& icon) {
    return icon.argb != nullptr && icon.width >= 1 && icon.height >= 1 && icon.width <= 256 &&
           icon.height <= 256;
}

std::uint32_t MaskRowBytes(const IconImage& icon) {
    return (static_cast<std::uint32_t>(icon.width) + 31) / 32 * 4;
}

void PutBitmap(std::vector<std::uint8_t>& out, const IconImage& icon) {
    const auto w = static_cast<std::uint32_t>(icon.width);
    const auto h = static_cast<std::uint32_t>(icon.height);
    Put32(out, kInfoHeaderBytes);
    Put32(out, w);
    Put32(out, h * 2);
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i) Put32(out, 0);  // BI_RGB, size, resolutions, colours

    for (std::uint32_t row = h; row-- > 0;) {
        for (std::uint32_t x = 0; x < w; ++x) Put32(out, icon.argb[row * w + x]);  // B G R A
    }
    // The mask: a set bit lets the background through where the picture is transparent.
    const std::uint32_t maskRowBytes = MaskRowBytes(icon);
    for (std::uint32_t row = h; row-- > 0;) {
        std::vector<std::uint8_t> bits(maskRowBytes, 0);
        for (std::uint32_t x = 0; x < w; ++x) {
            if ((icon.argb[row * w + x] >> 24) == 0) bits[x / 8] |= 0x80u >> (x % 8);
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
}

// Windows reads a PNG image from Vista on; the smaller sizes stay bitmaps with their masks,
// as in the system's own icons, for the readers that know nothing else.
bool StoredAsPng(const IconImage& icon) {
    return icon.width == 256 || icon.height == 256;
}

std::vector<std::uint8_t> Image(const IconImage& icon) {
    if (StoredAsPng(icon)) return PngFile(icon);
    std::vector<std::uint8_t> out;
    PutBitmap(out, icon);
    return out;
}

}  // namespace

std::vector<std::uint8_t> IcoFile(const std::vector<IconImage>& images) {
    std::vector<std::uint8_t> out;
    if (images.empty() || images.size() > 0xFFFF) return out;
    std::vector<std::vector<std::uint8_t>> stored;
    for (const IconImage& icon : images) {
        if (!Holdable(icon)) return out;
        stored.push_back(Image(icon));
        if (stored.back().empty()) return out;
    }
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<unsigned>(images.size()));
    std::uint32_t offset = kHeadBytes + kEntryBytes * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& icon = images[i];
        const auto bytes = static_cast<std::uint32_t>(stored[i].size());
        out.push_back(static_cast<std::uint8_t>(icon.width == 256 ? 0 : icon.width));
        out.push_back(static_cast<std::uint8_t>(icon.height == 256 ? 0 : icon.height));
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        Put16(out, 1);     // planes
        Put16(out, 32);    // bits per pixel
        Put32(out, bytes);
        Put32(out, offset);
        offset += bytes;
    }
    for (const std::vector<std::uint8_t>& image : stored)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

std::vector<std::uint8_t> IcoFile(const IconImage& icon) {
    return IcoFile(std::vector<IconImage>{icon});
}

}  // namespace pelmar
