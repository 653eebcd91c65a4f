// Icon 128, drawn once by code: a slate meter body with a yellow disc carrying the black
// trefoil, and a small green display strip below it. Edges are smoothed by 4 x 4 supersampling.
#include "res/icon.h"

#include <cmath>
#include <cstddef>

namespace pelmar {
namespace {

constexpr int kSize = 32;
constexpr int kSub = 4;  // samples per pixel side
constexpr double kPi = 3.14159265358979323846;

struct Rgba {
    double r, g, b, a;  // 0..1, not premultiplied
};

// Porter-Duff "over" of one colour onto another.
Rgba Over(const Rgba& top, const Rgba& under) {
    const double a = top.a + under.a * (1.0 - top.a);
    if (a <= 0.0) return {0, 0, 0, 0};
    auto mix = [&](double t, double u) { return (t * top.a + u * under.a * (1.0 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

bool InRoundedRect(double x, double y, double x0, double y0, double x1, double y1, double r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const double cx = x < x0 + r ? x0 + r : (x > x1 - r ? x1 - r : x);
    const double cy = y < y0 + r ? y0 + r : (y > y1 - r ? y1 - r : y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The trefoil: a hub and three blades 60 degrees wide with 60 degree gaps, one blade down.
bool InTrefoil(double dx, double dy, double scale) {
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d <= 1.6 * scale) return true;
    if (d < 2.4 * scale || d > 7.6 * scale) return false;
    double deg = std::atan2(-dy, dx) * 180.0 / kPi;  // y grows downward on screen
    if (deg < 0) deg += 360.0;
    for (double centre : {30.0, 150.0, 270.0}) {
        if (std::fabs(deg - centre) <= 30.0) return true;
    }
    return false;
}

// The colour of one sample point of the picture.
Rgba Sample(double x, double y) {
    Rgba c{0, 0, 0, 0};
    if (InRoundedRect(x, y, 1.5, 0.5, 30.5, 31.5, 5.5)) c = {0.12, 0.14, 0.17, 1};
    if (InRoundedRect(x, y, 2.5, 1.5, 29.5, 30.5, 4.5)) {
        const double t = y / kSize;  // lit from above
        c = {0.33 - 0.14 * t, 0.38 - 0.15 * t, 0.45 - 0.16 * t, 1};
    }
    const double dx = x - 16.0, dy = y - 13.0;
    const double d2 = dx * dx + dy * dy;
    if (d2 <= 10.8 * 10.8) c = {0.10, 0.10, 0.10, 1};
    if (d2 <= 10.0 * 10.0) c = Over({1.0, 0.80, 0.05, 1}, c);
    if (InTrefoil(dx, dy, 1.15)) c = {0.08, 0.08, 0.08, 1};
    if (InRoundedRect(x, y, 7.5, 25.0, 24.5, 29.0, 1.0)) c = {0.55, 0.80, 0.45, 1};
    for (double bar : {10.0, 14.0, 18.0}) {
        if (x >= bar && x <= bar + 2.5 && y >= 26.0 && y <= 28.0) c = {0.15, 0.30, 0.12, 1};
    }
    return c;
}

// One pixel of the picture drawn `scale` design units to the pixel.
std::uint32_t Pixel(int px, int py, double scale) {
    double r = 0, g = 0, b = 0, a = 0;
    for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
            const Rgba s =
                Sample((px + (sx + 0.5) / kSub) * scale, (py + (sy + 0.5) / kSub) * scale);
            r += s.r * s.a;
            g += s.g * s.a;
            b += s.b * s.a;
            a += s.a;
        }
    }
    if (a <= 0.0) return 0;
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255.0)); };
    const double n = kSub * kSub;
    return byte(a / n) << 24 | byte(r / a) << 16 | byte(g / a) << 8 | byte(b / a);
}

}  // namespace

std::vector<std::uint32_t> DrawIcon(int size) {
    if (size <= 0) return {};
    const auto side = static_cast<std::size_t>(size);
    std::vector<std::uint32_t> pixels(side * side);
    const double scale = static_cast<double>(kSize) / size;
    std::size_t i = 0;  // row by row, as the picture is stored
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) pixels[i++] = Pixel(x, y, scale);
    }
    return pixels;
}

const IconImage& MainIcon() {
    static const std::vector<std::uint32_t> pixels = DrawIcon(kSize);
    static const IconImage icon{kSize, kSize, pixels.data()};
    return icon;
}

}  // namespace pelmar
