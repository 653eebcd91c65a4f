// Decades of the log axis and the row of a value on it.
#include "history/log_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "device/mode_table.h"
#include "device/number_text.h"
#include "device/unit_scaling.h"

namespace pelmar::history {

namespace {

constexpr int kLeastDecade = -300;
constexpr int kGreatestDecade = 300;
constexpr double kRoomBelow = 2;  // a third of a decade

// 10 to the power, rounded as a decimal literal is: a C library's pow may miss 0.01 by a bit
// (mingw's does), and the decades are compared with values read from text.
double Decade(int exponent) {
    char text[16] = "1e";
    const char* end = std::to_chars(text + 2, text + sizeof text, exponent).ptr;
    double value = 0;
    std::from_chars(text, end, value);
    return value;
}

// The decade at or below a positive finite value; log10 alone may land a hair off a power
// of ten.
int DecadeBelow(double value) {
    int e = static_cast<int>(std::floor(std::log10(value)));
    if (Decade(e + 1) <= value) ++e;
    if (Decade(e) > value) --e;
    return e;
}

int DecadeAbove(double value) {
    const int e = DecadeBelow(value);
    return Decade(e) < value ? e + 1 : e;
}

}  // namespace

double LogScale::Low() const {
    return Decade(lowDecade);
}

double LogScale::High() const {
    return Decade(highDecade);
}

int LogScale::Y(double baseValue) const {
    if (!(baseValue > Low())) return bottom;
    if (baseValue >= High()) return top;
    const double share = (std::log10(baseValue) - lowDecade) / (highDecade - lowDecade);
    const double y = std::round(bottom - share * (bottom - top));
    return static_cast<int>(std::min<double>(bottom, std::max<double>(top, y)));
}

double LogFloorOf(int mode) {
    const ModeRow* row = ModeRowOf(mode);
    return row != nullptr && row->units.count > 1 ? 0.01 : 1;
}

LogScale ScaleLog(const std::vector<double>& values, double floor, int top, int bottom) {
    LogScale scale;
    scale.top = top;
    scale.bottom = bottom;
    // Within a double's normal range, so every decade and its label stay finite.
    const int floorDecade =
        std::max(kLeastDecade, floor > 0 && std::isfinite(floor) ? DecadeBelow(floor) : -2);
    bool any = false;
    double least = 0, greatest = 0;
    for (double v : values) {
        if (!(v > 0) || !std::isfinite(v)) continue;
        least = any ? std::min(least, v) : v;
        greatest = any ? std::max(greatest, v) : v;
        any = true;
    }
    if (!any) {
        scale.lowDecade = floorDecade;
        scale.highDecade = floorDecade + 1;
        return scale;
    }
    scale.highDecade = std::min(kGreatestDecade, std::max(DecadeAbove(greatest), floorDecade + 1));
    // Room under the least value, so a background at a decade is not drawn on the frame.
    scale.lowDecade = std::max(DecadeBelow(least / kRoomBelow), floorDecade);
    scale.lowDecade = std::max(scale.lowDecade, scale.highDecade - kMostDecades);
    if (scale.lowDecade >= scale.highDecade) scale.lowDecade = scale.highDecade - 1;
    return scale;
}

std::vector<LogTick> DecadeTicks(const LogScale& scale, std::size_t unitCount) {
    std::vector<LogTick> ticks;
    for (int e = scale.lowDecade; e <= scale.highDecade; ++e) {
        LogTick tick;
        tick.value = Decade(e);
        tick.step = UnitStepOf(tick.value, unitCount);
        const int inUnit = e - 3 * tick.step;
        tick.text = FormatFixed(tick.value / UnitStepDivisor(tick.step), std::max(0, -inUnit));
        tick.y = scale.Y(tick.value);
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

}  // namespace pelmar::history
