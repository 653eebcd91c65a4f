// The part of the time axis a chart shows, and how a zoom or a pan moves it: pure arithmetic
// the chart controller calls for the wheel, a drag and the keys alike.
#pragma once

#include <chrono>

namespace pelmar::history {

// The instants from end - length to end.
struct ViewWindow {
    std::chrono::system_clock::time_point end;
    std::chrono::system_clock::duration length{std::chrono::minutes(10)};

    std::chrono::system_clock::time_point Start() const { return end - length; }
    bool operator==(const ViewWindow& o) const { return end == o.end && length == o.length; }
};

// How far a view may go: its length between the shortest and the longest, and over the
// samples there are, from the oldest to the newest (the live end, or a record's last line).
struct ViewLimits {
    std::chrono::system_clock::duration shortest{std::chrono::minutes(1)};
    std::chrono::system_clock::duration longest{std::chrono::hours(24)};
    std::chrono::system_clock::time_point oldest, newest;
};

// The view within its limits: its length clamped, then moved (not shrunk) so it ends at the
// newest sample at the latest and starts at the oldest at the earliest; a view longer than
// the samples ends at the newest.
ViewWindow Limited(const ViewWindow& view, const ViewLimits& limits);

// `factor` times the length (below 1 zooms in), about an instant that keeps its place across
// the width; an instant outside the view is taken at the nearer end. A factor that is not
// positive and finite leaves the view as it is.
ViewWindow ZoomAbout(const ViewWindow& view, double factor,
                     std::chrono::system_clock::time_point about, const ViewLimits& limits);

// The view moved later by `by` (earlier when negative), within the limits.
ViewWindow PanBy(const ViewWindow& view, std::chrono::system_clock::duration by,
                 const ViewLimits& limits);

// How much time `pixels` of a plot `width` wide stand for in the view: a drag of the mouse.
std::chrono::system_clock::duration PixelsToTime(const ViewWindow& view, int pixels, int width);

// Whether the view shows the newest sample at its right end, so a new one moves it on.
bool FollowsTheNewest(const ViewWindow& view, const ViewLimits& limits);

}  // namespace pelmar::history
