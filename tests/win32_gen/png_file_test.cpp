// The PNG file written from a picture: read back as a viewer reads it (every chunk's CRC, the
// inflated rows, each row's filter undone), every pixel is the picture's, alpha included.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win32/gen/png_file.h"
#include "res/icon.h"
#include "support/png_reader.h"

namespace pelmar {
namespace {

void ExpectReadsBackAs(const IconImage& picture) {
    const std::vector<std::uint8_t> png = PngFile(picture);
    const PngRead read = ReadPng(png);
    ASSERT_EQ(read.error, "") << picture.width << " x " << picture.height;
    ASSERT_EQ(read.width, static_cast<std::uint32_t>(picture.width));
    ASSERT_EQ(read.height, static_cast<std::uint32_t>(picture.height));
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    ASSERT_EQ(read.argb.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(read.argb[i], picture.argb[i])
            << picture.width << " x " << picture.height << ": pixel " << i;
    }
}

TEST(PngFile, EveryPixelReadsBackAsThePicturesOwn) {
    // Pixels whose neighbours differ in every channel, so a filter predicting from the left,
    // above or both that were wrong by one byte would show.
    const std::vector<std::uint32_t> mixed = {0x00000000u, 0xFF102030u, 0x80FFFFFFu,
                                              0x01FE0102u, 0xFF000000u, 0x7F7F7F7Fu};
    const std::uint32_t one = 0xC0123456u;
    const std::vector<std::uint32_t> drawn = DrawIcon(256);
    const IconImage cases[] = {
        {1, 1, &one},         {3, 2, mixed.data()}, {2, 3, mixed.data()},
        {6, 1, mixed.data()}, MainIcon(),           {256, 256, drawn.data()},
    };
    for (const IconImage& picture : cases) ExpectReadsBackAs(picture);
}

TEST(PngFile, NoPixelsGiveNoFile) {
    const std::uint32_t pixel = 0xFF000000u;
    const IconImage cases[] = {{0, 1, &pixel}, {1, 0, &pixel}, {-1, 1, &pixel}, {1, 1, nullptr}};
    for (const IconImage& picture : cases) {
        EXPECT_TRUE(PngFile(picture).empty()) << picture.width << " x " << picture.height;
    }
}

}  // namespace
}  // namespace pelmar
