// The application icon: a 32 x 32 picture with a transparent surround and an opaque body, and
// the same picture drawn at the desktop's icon sizes.
#include "res/icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pelmar {
namespace {

std::uint32_t At(int x, int y) {
    const IconImage& icon = MainIcon();
    return icon.argb[y * icon.width + x];
}

int Alpha(std::uint32_t p) {
    return static_cast<int>(p >> 24);
}

TEST(MainIcon, IsThirtyTwoSquare) {
    EXPECT_EQ(MainIcon().width, 32);
    EXPECT_EQ(MainIcon().height, 32);
    ASSERT_NE(MainIcon().argb, nullptr);
}

TEST(MainIcon, CornersAreTransparentAndTheBodyIsOpaque) {
    EXPECT_EQ(Alpha(At(0, 0)), 0);
    EXPECT_EQ(Alpha(At(31, 0)), 0);
    EXPECT_EQ(Alpha(At(0, 31)), 0);
    EXPECT_EQ(Alpha(At(31, 31)), 0);
    EXPECT_EQ(Alpha(At(16, 16)), 255);
    EXPECT_EQ(Alpha(At(4, 24)), 255);
}

TEST(MainIcon, ShowsADarkTrefoilOnAYellowDisc) {
    auto red = [](std::uint32_t p) { return (p >> 16) & 0xff; };
    auto blue = [](std::uint32_t p) { return p & 0xff; };
    const std::uint32_t hub = At(16, 13);
    const std::uint32_t gapAbove = At(16, 7);  // between the two upper blades
    const std::uint32_t lowerBlade = At(16, 18);
    EXPECT_LT(red(hub), 64u);
    EXPECT_LT(red(lowerBlade), 64u);
    EXPECT_GT(red(gapAbove), 200u);
    EXPECT_LT(blue(gapAbove), 64u);
}

// --- drawn at other sizes

class IconAtSize : public ::testing::TestWithParam<int> {
protected:
    // The pixel under the point (x, y) of the 32-unit design.
    std::uint32_t At(const std::vector<std::uint32_t>& pixels, double x, double y) const {
        const int size = GetParam();
        const int px = static_cast<int>(x * size / 32.0);
        const int py = static_cast<int>(y * size / 32.0);
        return pixels[static_cast<std::size_t>(py) * size + px];
    }
};

TEST_P(IconAtSize, IsTheSamePictureAtThatSize) {
    const int size = GetParam();
    const std::vector<std::uint32_t> pixels = DrawIcon(size);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size) * size);
    for (int corner : {0, size - 1}) {
        EXPECT_EQ(Alpha(pixels[corner]), 0) << corner;
        EXPECT_EQ(Alpha(pixels[static_cast<std::size_t>(size - 1) * size + corner]), 0) << corner;
    }
    EXPECT_EQ(Alpha(At(pixels, 16, 16)), 255);
    EXPECT_EQ(Alpha(At(pixels, 4, 24)), 255);
    auto red = [](std::uint32_t p) { return static_cast<int>((p >> 16) & 0xff); };
    auto blue = [](std::uint32_t p) { return static_cast<int>(p & 0xff); };
    const std::uint32_t gapAbove = At(pixels, 16.5, 6.5);
    EXPECT_GT(red(gapAbove), 200);
    EXPECT_LT(blue(gapAbove), 64);
    // A small size blurs the hub's edge, so the hub and the lower blade are measured
    // against the disc around them.
    EXPECT_LT(red(At(pixels, 16.2, 13.2)), red(gapAbove) / 2);
    EXPECT_LT(red(At(pixels, 16.5, 19.5)), red(gapAbove) / 2);
}

INSTANTIATE_TEST_SUITE_P(DesktopSizes, IconAtSize,
                         ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

TEST(DrawIcon, AtThirtyTwoIsIcon128PixelForPixel) {
    const std::vector<std::uint32_t> drawn = DrawIcon(32);
    const IconImage& icon = MainIcon();
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(icon.width) * icon.height);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), icon.argb));
}

TEST(DrawIcon, NothingBelowOnePixel) {
    EXPECT_TRUE(DrawIcon(0).empty());
    EXPECT_TRUE(DrawIcon(-5).empty());
}

}  // namespace
}  // namespace pelmar
