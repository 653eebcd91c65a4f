// The detector's view: the source ramp, its integral, and the adaptive counting window.
#include "radiation.h"

#include <gtest/gtest.h>

namespace metersim {
namespace {

TEST(RadiationField, RampsTheSourceInAfterItsDelay) {
    const RadiationField field(0.2, 50, 30);
    struct Case {
        double t;
        double rate;
    };
    const Case cases[] = {
        {0, 0.2}, {30, 0.2}, {35, 25.2}, {40, 50.2}, {1000, 50.2},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(field.RateAt(c.t), c.rate) << c.t;
}

TEST(RadiationField, ExpectedCountsIntegrateTheRate) {
    const RadiationField field(0.5, 40, 3);
    // Midpoint sums over fine steps approximate the integral across the ramp's corners.
    for (const auto& [t0, t1] : {std::pair{0.0, 2.0}, {0.0, 8.0}, {5.0, 20.0}, {2.5, 13.5}}) {
        double sum = 0;
        const int steps = 20000;
        const double dt = (t1 - t0) / steps;
        for (int i = 0; i < steps; ++i) sum += field.RateAt(t0 + (i + 0.5) * dt) * dt;
        EXPECT_NEAR(field.ExpectedCounts(t0, t1), sum, 1e-6) << t0 << ".." << t1;
    }
}

TEST(CountWindow, AveragesLowRatesOverTheWholeWindow) {
    CountWindow window;
    for (std::size_t i = 0; i < CountWindow::kMaxSeconds; ++i) window.Push(i % 5 == 0 ? 1 : 0);
    EXPECT_DOUBLE_EQ(window.Rate(), 0.2);
}

TEST(CountWindow, FollowsAHighRateWithinSeconds) {
    CountWindow window;
    for (std::size_t i = 0; i < CountWindow::kMaxSeconds; ++i) window.Push(0);
    window.Push(300);
    window.Push(300);
    // Two seconds hold enough pulses: the minute of silence before no longer counts.
    EXPECT_DOUBLE_EQ(window.Rate(), 300);
}

TEST(CountWindow, UsesTheShortestStretchWithEnoughPulses) {
    CountWindow window;
    for (int counts : {0, 0, 60, 30, 30, 30}) window.Push(counts);
    // Newest first: 30, 30, 30 reach 90 (too few), then 60 makes 150 over four seconds.
    EXPECT_DOUBLE_EQ(window.Rate(), 150.0 / 4);
}

TEST(CountWindow, IsZeroBeforeAnyPulse) {
    const CountWindow window;
    EXPECT_EQ(window.Rate(), 0);
}

}  // namespace
}  // namespace metersim
