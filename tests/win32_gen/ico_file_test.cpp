// The icon file written from the icon's pixels: one 32-bit image whose every pixel, read back
// as the system reads an .ico, is the picture's, with a mask that lets through exactly the
// fully transparent pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win32/gen/ico_file.h"
#include "res/icon.h"
#include "support/png_reader.h"

namespace pelmar {
namespace {

std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 16 |
           static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

unsigned Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b.at(at) | b.at(at + 1) << 8;
}

TEST(IcoFile, HoldsTheIconPictureAndItsMask) {
    const IconImage& icon = MainIcon();
    const std::vector<std::uint8_t> ico = IcoFile(icon);
    ASSERT_GE(ico.size(), 22u);
    EXPECT_EQ(Read16(ico, 0), 0u);
    EXPECT_EQ(Read16(ico, 2), 1u);  // icon
    ASSERT_EQ(Read16(ico, 4), 1u);  // one image
    EXPECT_EQ(ico[6], icon.width);
    EXPECT_EQ(ico[7], icon.height);
    EXPECT_EQ(Read16(ico, 12), 32u);
    const std::uint32_t size = Read32(ico, 14);
    const std::uint32_t offset = Read32(ico, 18);
    ASSERT_EQ(offset + size, ico.size());

    // The bitmap header: as wide as the picture, twice as high (colour, then mask), 32 bits.
    EXPECT_EQ(Read32(ico, offset + 4), static_cast<std::uint32_t>(icon.width));
    EXPECT_EQ(Read32(ico, offset + 8), static_cast<std::uint32_t>(icon.height * 2));
    EXPECT_EQ(Read16(ico, offset + 14), 32u);
    const std::size_t pixels = offset + Read32(ico, offset);
    const std::size_t maskRow = (icon.width + 31) / 32 * 4;
    const std::size_t mask = pixels + static_cast<std::size_t>(icon.width) * icon.height * 4;
    ASSERT_EQ(mask + maskRow * icon.height, ico.size());

    int transparent = 0;
    for (int y = 0; y < icon.height; ++y) {
        const int row = icon.height - 1 - y;  // rows are stored from the bottom
        for (int x = 0; x < icon.width; ++x) {
            const std::uint32_t want = icon.argb[y * icon.width + x];
            ASSERT_EQ(Read32(ico, pixels + (static_cast<std::size_t>(row) * icon.width + x) * 4),
                      want)
                << "pixel " << x << "," << y;
            const bool maskBit = (ico[mask + row * maskRow + x / 8] & (0x80 >> (x % 8))) != 0;
            ASSERT_EQ(maskBit, (want >> 24) == 0) << "mask at " << x << "," << y;
            transparent += maskBit ? 1 : 0;
        }
    }
    // The picture has a transparent surround and an opaque body: both kinds must occur.
    EXPECT_GT(transparent, 0);
    EXPECT_LT(transparent, icon.width * icon.height);
}

// The program's file: one entry per size, each pointing at an image of its own size: below
// 256 pixels a bitmap whose first pixel row (the bottom one in the file) is the picture's, at
// 256 a PNG file that reads back as the picture.
TEST(IcoFile, HoldsOneImageForEachSizeInTheGivenOrder) {
    std::vector<std::vector<std::uint32_t>> pictures;
    std::vector<IconImage> images;
    for (const int size : kProgramIconSizes) pictures.push_back(DrawIcon(size));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        images.push_back({kProgramIconSizes[i], kProgramIconSizes[i], pictures[i].data()});
    }
    const std::vector<std::uint8_t> ico = IcoFile(images);
    ASSERT_EQ(Read16(ico, 4), images.size());
    std::size_t end = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::size_t entry = 6 + 16 * i;
        const auto size = static_cast<std::uint32_t>(images[i].width);
        EXPECT_EQ(ico[entry], size == 256 ? 0 : size) << size;  // 0 stands for 256
        EXPECT_EQ(ico[entry + 1], size == 256 ? 0 : size) << size;
        EXPECT_EQ(Read16(ico, entry + 6), 32u) << size;
        const std::uint32_t bytes = Read32(ico, entry + 8);
        const std::uint32_t offset = Read32(ico, entry + 12);
        EXPECT_EQ(offset, end) << size;  // the images follow one another
        ASSERT_LE(std::size_t{offset} + bytes, ico.size()) << size;
        if (size == 256) {
            const PngRead png = ReadPng(ico, offset, bytes);
            ASSERT_EQ(png.error, "");
            EXPECT_EQ(png.width, size);
            EXPECT_EQ(png.height, size);
            ASSERT_EQ(png.argb.size(), pictures[i].size());
            EXPECT_TRUE(png.argb == pictures[i]) << "the 256 px PNG is not the picture";
        } else {
            EXPECT_EQ(bytes, 40 + size * size * 4 + (size + 31) / 32 * 4 * size) << size;
            EXPECT_EQ(Read32(ico, offset + 4), size);
            EXPECT_EQ(Read32(ico, offset + 8), size * 2);
            const std::size_t bottomRow = offset + 40;
            for (std::uint32_t x = 0; x < size; ++x) {
                ASSERT_EQ(Read32(ico, bottomRow + x * 4), images[i].argb[(size - 1) * size + x])
                    << size << ": pixel " << x;
            }
        }
        end = offset + bytes;
    }
    EXPECT_EQ(end, ico.size());
    // One picture the format cannot hold spoils the file; so does none at all.
    images.push_back({257, 1, pictures[0].data()});
    EXPECT_TRUE(IcoFile(images).empty());
    EXPECT_TRUE(IcoFile(std::vector<IconImage>{}).empty());
}

TEST(IcoFile, SizesTheFormatCannotHoldGiveNoFile) {
    const std::uint32_t pixel = 0xFF000000u;
    const std::vector<std::uint32_t> wide(257, pixel);
    const IconImage cases[] = {
        {0, 1, &pixel},
        {1, 0, &pixel},
        {257, 1, wide.data()},
        {1, 1, nullptr},
    };
    for (const IconImage& icon : cases) {
        EXPECT_TRUE(IcoFile(icon).empty()) << icon.width << " x " << icon.height;
    }
    const IconImage one{1, 1, &pixel};
    EXPECT_FALSE(IcoFile(one).empty());
}

}  // namespace
}  // namespace pelmar
