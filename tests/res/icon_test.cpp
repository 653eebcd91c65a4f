// The application icon: a 32 x 32 picture with a transparent surround and an opaque body.
#include "res/icon.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pelmar
