// Zoom and pan: an instant under the cursor keeps its place, the length stays between its
// limits, the view never leaves the samples, and following the newest is told by the end.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "history/view_window.h"

namespace pelmar::history {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::system_clock;

// Instants are written as seconds after one fixed base, so the tables below can use small numbers;
// the base itself has no bearing on the results.
system_clock::time_point T(long long s) {
    return system_clock::time_point(seconds(1'800'000'000 + s));
}

// A day of samples up to now, views from a minute to a day.
ViewLimits ADay() {
    // Only the two ends are set here. The minute and the day come from the type's own defaults,
    // and the zoom cases depend on them.
    ViewLimits limits;
    limits.oldest = T(0);
    limits.newest = T(86'400);
    return limits;
}

// The instant's share of the view is kept while the length changes. A view from 39'600 to 43'200
// has 40'500 a quarter of the way in; halved to 1'800 s, it keeps 450 s before that instant and
// 1'350 s after, so it ends at 41'850.
TEST(ViewWindow, ZoomKeepsTheInstantUnderTheCursorInItsPlace) {
    const struct {
        const char* what;
        ViewWindow view;
        // Multiplies the length: below 1 zooms in, above 1 zooms out.
        double factor;
        long long about;
        ViewWindow zoomed;
    } cases[] = {
        {"in about the centre", {T(43'200), hours(1)}, 0.5, 41'400, {T(42'300), minutes(30)}},
        {"out about the centre", {T(43'200), hours(1)}, 2, 41'400, {T(45'000), hours(2)}},
        {"in about a quarter", {T(43'200), hours(1)}, 0.5, 40'500, {T(41'850), minutes(30)}},
        {"in about the right end", {T(86'400), hours(1)}, 0.5, 86'400, {T(86'400), minutes(30)}},
        {"an instant off the view is its nearer end",
         {T(43'200), hours(1)},
         0.5,
         90'000,
         {T(43'200), minutes(30)}},
        {"no shorter than a minute",
         {T(43'200), minutes(2)},
         0.01,
         43'140,
         {T(43'170), minutes(1)}},
        {"no longer than a day, and over the samples",
         {T(43'200), hours(6)},
         100,
         43'200,
         {T(86'400), hours(24)}},
        {"out near the oldest moves right", {T(1800), hours(1)}, 2, 0, {T(7200), hours(2)}},
        {"out near the newest moves left", {T(86'400), hours(1)}, 2, 84'600, {T(86'400), hours(2)}},
    };
    // Exact comparison works because the instants sit at a half, a quarter or the end of their
    // views, which a double holds exactly. A case at a third might be off by a clock tick.
    for (const auto& c : cases) {
        const ViewWindow zoomed = ZoomAbout(c.view, c.factor, T(c.about), ADay());
        EXPECT_EQ(zoomed.end, c.zoomed.end) << c.what;
        EXPECT_EQ(zoomed.length, c.zoomed.length) << c.what;
    }
}

TEST(ViewWindow, AZoomOfNoFactorLeavesTheView) {
    const ViewWindow view{T(43'200), hours(1)};
    for (double factor : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(ZoomAbout(view, factor, T(43'000), ADay()), view) << factor;
    }
    // A finite factor still counts as a zoom, however large: the length stops at the longest
    // allowed, though an hour times 1e300 is far beyond what a duration can hold.
    EXPECT_EQ(ZoomAbout(view, 1e300, T(43'000), ADay()), (ViewWindow{T(86'400), hours(24)}));
}

TEST(ViewWindow, PanStaysOverTheSamples) {
    const struct {
        const char* what;
        ViewWindow view;
        // Seconds; negative moves towards older samples.
        long long by;
        long long end;
    } cases[] = {
        {"earlier", {T(43'200), hours(1)}, -600, 42'600},
        {"later", {T(43'200), hours(1)}, 600, 43'800},
        {"not past the newest", {T(86'000), hours(1)}, 3'600, 86'400},
        {"not before the oldest", {T(4'000), hours(1)}, -3'600, 3'600},
        {"a view as long as the samples does not move", {T(86'400), hours(24)}, -600, 86'400},
    };
    // The view is shifted back whole, never cut: an hour ending at 4'000 and panned by -3'600
    // would end at 400, so it stops at 3'600, where it starts on the oldest sample.
    for (const auto& c : cases) {
        const ViewWindow moved = PanBy(c.view, seconds(c.by), ADay());
        EXPECT_EQ(moved.end, T(c.end)) << c.what;
        EXPECT_EQ(moved.length, c.view.length) << c.what;
    }
}

TEST(ViewWindow, AViewLongerThanTheSamplesEndsAtTheNewest) {
    ViewLimits fewMinutes = ADay();
    fewMinutes.oldest = T(86'100);
    // Ten minutes cannot fit over five minutes of samples, so the view starts before the oldest
    // one.
    const ViewWindow view = Limited({T(50'000), minutes(10)}, fewMinutes);
    EXPECT_EQ(view.end, T(86'400));
    EXPECT_EQ(view.length, minutes(10));
    // Limits whose longest is below the shortest keep the shortest.
    ViewLimits odd = ADay();
    odd.shortest = minutes(5);
    odd.longest = minutes(1);
    EXPECT_EQ(Limited({T(50'000), hours(1)}, odd).length, minutes(5));
    odd.shortest = system_clock::duration::zero();
    odd.longest = system_clock::duration::zero();
    // Even with both limits at zero one clock tick remains, so a limited view is never empty.
    EXPECT_EQ(Limited({T(50'000), hours(1)}, odd).length, system_clock::duration(1));
}

TEST(ViewWindow, ADragInPixelsIsItsShareOfTheLength) {
    const ViewWindow view{T(43'200), minutes(10)};
    EXPECT_EQ(PixelsToTime(view, 60, 600), minutes(1));
    EXPECT_EQ(PixelsToTime(view, -300, 600), -minutes(5));
    // A plot with no width gives no movement instead of a division by zero.
    EXPECT_EQ(PixelsToTime(view, 10, 0), system_clock::duration::zero());
}

TEST(ViewWindow, FollowsTheNewestOnlyAtTheLiveEnd) {
    EXPECT_TRUE(FollowsTheNewest({T(86'400), hours(1)}, ADay()));
    EXPECT_FALSE(FollowsTheNewest({T(86'399), hours(1)}, ADay()));
    // Panned back, then forward again to the end.
    const ViewWindow back = PanBy({T(86'400), hours(1)}, -minutes(10), ADay());
    EXPECT_FALSE(FollowsTheNewest(back, ADay()));
    // The hour forward overshoots from 85'800 to 89'400 and is held at 86'400, exactly the newest,
    // so following resumes from the view's end alone.
    EXPECT_TRUE(FollowsTheNewest(PanBy(back, hours(1), ADay()), ADay()));
}

}  // namespace
}  // namespace pelmar::history
