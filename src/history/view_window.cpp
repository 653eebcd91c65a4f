// Zoom and pan in the clock's own ticks, so a view over a day keeps its ends to the tick.
#include "history/view_window.h"

#include <algorithm>
#include <cmath>

namespace pelmar::history {

namespace {

using Clock = std::chrono::system_clock;

}  // namespace

ViewWindow Limited(const ViewWindow& view, const ViewLimits& limits) {
    ViewWindow out = view;
    const Clock::duration shortest = std::max(Clock::duration(1), limits.shortest);
    out.length = std::clamp(view.length, shortest, std::max(shortest, limits.longest));
    if (out.end > limits.newest) out.end = limits.newest;
    if (out.Start() < limits.oldest) out.end = limits.oldest + out.length;
    if (out.end > limits.newest) out.end = limits.newest;  // longer than the samples
    return out;
}

ViewWindow ZoomAbout(const ViewWindow& view, double factor, Clock::time_point about,
                     const ViewLimits& limits) {
    if (!(factor > 0) || !std::isfinite(factor)) return view;
    const ViewWindow from = Limited(view, limits);
    about = std::clamp(about, from.Start(), from.end);
    // The share of the width left of the instant stays the same.
    const double share = static_cast<double>((about - from.Start()).count()) /
                         static_cast<double>(from.length.count());
    // Bounded before it is a duration, so a huge factor cannot overflow the clock's ticks.
    const double shortest =
        static_cast<double>(std::max(Clock::duration(1), limits.shortest).count());
    const double longest = std::max(shortest, static_cast<double>(limits.longest.count()));
    const double wanted =
        std::clamp(static_cast<double>(from.length.count()) * factor, shortest, longest);
    ViewWindow zoomed;
    zoomed.length = Clock::duration(std::max<Clock::rep>(1, std::llround(wanted)));
    const auto left =
        Clock::duration(std::llround(share * static_cast<double>(zoomed.length.count())));
    zoomed.end = about - left + zoomed.length;
    return Limited(zoomed, limits);
}

ViewWindow PanBy(const ViewWindow& view, Clock::duration by, const ViewLimits& limits) {
    ViewWindow moved = view;
    moved.end += by;
    return Limited(moved, limits);
}

Clock::duration PixelsToTime(const ViewWindow& view, int pixels, int width) {
    if (width <= 0) return Clock::duration::zero();
    return Clock::duration(std::llround(static_cast<double>(view.length.count()) * pixels / width));
}

bool FollowsTheNewest(const ViewWindow& view, const ViewLimits& limits) {
    return view.end >= limits.newest;
}

}  // namespace pelmar::history
