// The readout's rules as tables: unit scaling, bar positions, accumulation time, the gamma
// background correction, and the per-mode texts, including values no meter should report.
#include "panel/readout_format.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "device/modes.h"
#include "device/number_text.h"

namespace pelmar {
namespace {

// The remaining fields stay as DeviceState constructs them, so each test sets just the readings it
// is about.
DeviceState InMode(int mode) {
    DeviceState s;
    s.m_nMode = mode;
    return s;
}

// `step` counts the divisions by 1000 and so names the unit to show: 12340 becomes "12.3" with
// step 1.
struct ScaleCase {
    double value;
    const char* text;
    int step;
};

TEST(ScaleReading, DividesByThousandFromTheStepLimitAndFormatsBySize) {
    const ScaleCase cases[] = {
        {0.123, "0.12", 0},  {12.34, "12.3", 0}, {150, " 150", 0},       {999.8, "1000", 0},
        {999.9, "1.00", 1},  {12340, "12.3", 1}, {2500000, "2.50", 2},   {-5, "-5.00", 0},
        {5000, "5.00", 1},   {10, "10.0", 0},    {100, " 100", 0},       {9.999, "10.00", 0},
        {99.99, "100.0", 0}, {0, "0.00", 0},     {999900000, "1000", 2}, {2.5e9, "2500", 2},
    };
    for (const ScaleCase& c : cases) {
        const ScaledReading r = ScaleReading(c.value);
        EXPECT_EQ(r.text, c.text) << c.value;
        EXPECT_EQ(r.step, c.step) << c.value;
    }
}

// The comparison with the limit is signed, so a negative reading is never divided, however large.
// It also counts as less than 10 and takes two decimals, which makes the longest text the function
// has to hold: 313 characters.
TEST(ScaleReading, HugeNegativeReadingsStayUnscaledAndKeepEveryDigit) {
    const ScaledReading r = ScaleReading(-DBL_MAX);
    EXPECT_EQ(r.step, 0);
    EXPECT_EQ(r.text.substr(0, 4), "-179");
    EXPECT_EQ(r.text.size(), 1 + 309 + 3u);  // sign, 309 digits, ".00"
}

// Infinity divided by 1000 is still infinity, so a loop that only waited for the value to fall
// below the limit would not end by itself. Step 0 for infinity means it is not divided even once.
// NaN fails the comparison and is left alone too.
TEST(ScaleReading, EndsForValuesThatNeverDropBelowTheLimit) {
    EXPECT_EQ(ScaleReading(std::numeric_limits<double>::infinity()).step, 0);
    EXPECT_EQ(ScaleReading(std::numeric_limits<double>::quiet_NaN()).step, 0);
}

// The last step is one less than the number of units: 5e6 with two units is divided once and stays
// "5000", because a second division would have no unit to name it. Zero units need care, since
// `units - 1` in std::size_t would wrap round to a huge number of permitted steps.
TEST(ScaleReading, StopsAtTheLastUnitOfTheMode) {
    const struct {
        double value;
        std::size_t units;
        const char* text;
        int step;
    } cases[] = {
        {5000, 1, "5000", 0},  {5000, 2, "5.00", 1},
        {5e6, 2, "5000", 1},   {1e20, 3, "100000000000000", 2},
        {999.9, 0, "1000", 0},  // no units at all: nothing to step to
    };
    for (const auto& c : cases) {
        const ScaledReading r = ScaleReading(c.value, c.units);
        EXPECT_EQ(r.text, c.text) << c.value << " with " << c.units << " units";
        EXPECT_EQ(r.step, c.step) << c.value << " with " << c.units << " units";
    }
}

// Read back in the unit shown, the text is the reading, from a thousandth of the base unit
// up to the largest double: no step divides without a unit to go with it.
TEST(ReadingOf, TheUnitMatchesTheNumberAtEverySize) {
    // The index in `units` is the power of 1000 that the unit stands for, which is how the test
    // turns a shown number back into the base unit.
    struct Scale {
        int mode;
        double DeviceState::*reading;
        const char* units[3];
    };
    const Scale scales[] = {
        {MODE_GAMMA, &DeviceState::m_dDoseRate, {"мкЗв/ч", "мЗв/ч", "Зв/ч"}},
        {MODE_DOSE, &DeviceState::m_dDose, {"мкЗв", "мЗв", "Зв"}},
    };
    for (const Scale& scale : scales) {
        // Multiplying by 7.3 visits about 360 sizes with ever different leading digits, so the
        // values do not all sit on round powers of ten. The loop ends when the product overflows
        // to infinity.
        for (double value = 1e-3; std::isfinite(value); value *= 7.3) {
            DeviceState s = InMode(scale.mode);
            s.*scale.reading = value;
            const std::optional<ReadingTexts> r = ReadingOf(s);
            ASSERT_TRUE(r.has_value());
            // Zero marks a unit that was not found, so a text from another mode's table fails at
            // the assertion below instead of giving a misleading ratio.
            double factor = 0;
            for (int step = 0; step < 3; ++step) {
                if (std::string(r->unit) == scale.units[step]) factor = std::pow(1000.0, step);
            }
            ASSERT_NE(factor, 0) << r->unit << " is no unit of mode " << scale.mode;
            // A dose of 5000 shows as "5.00" in the second unit, and 5.00 * 1000 gives 5000 again.
            // If the number and the unit disagreed by one step, the ratio would be off by a factor
            // of 1000. Below 1 the two decimals can lose nearly everything, so the tolerance there
            // grows as the value shrinks.
            const double shown = ReadReal(r->value) * factor;
            // Two, one or no decimals: at worst a half of the last digit of a number >= 1.
            EXPECT_NEAR(shown / value, 1.0, value < 1 ? 0.01 / value : 0.005)
                << r->value << " " << r->unit << " for " << value;
        }
    }
}

// Three units allow two divisions, so 1e20 / 1e6 leaves 1e14, written out in full digits without
// an exponent.
TEST(ReadingOf, AHugeDoseRateShowsInSievertPerHour) {
    DeviceState s = InMode(MODE_GAMMA);
    s.m_dDoseRate = 1e20;
    const std::optional<ReadingTexts> r = ReadingOf(s);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->value, "100000000000000");
    EXPECT_STREQ(r->unit, "Зв/ч");
}

// `perMinute` is the factor that brings the reading into the threshold's unit: 60 for a rate per
// second, 1 when both already agree. `position` is the reading as a percentage of the threshold.
struct BarCase {
    double reading;
    double threshold;
    double perMinute;
    int position;
};

TEST(BarPosition, TruncatesCapsAndNeverOverflows) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const BarCase cases[] = {
        {0.0999, 0.1, 1, 99},  // truncated, not rounded
        {99.9, 100, 1, 99},
        {0.15, 0.1, 1, 100},  // one and a half times the threshold
        {5, 0, 1, 100},       // no threshold: full bar, nothing divided
        {5, -1, 1, 100},
        {-5, 0, 1, 100},
        {-1, 10, 1, -10},    // below the range: passed on, drawn empty
        {-0.05, 10, 1, 0},   // toward zero
        {2.5, 300, 60, 50},  // search: counts per second against a per-minute threshold
        {2.5, 150, 60, 100},
        {0, tiny, 1, 0},
        {1.7e308, 1, 1, 100},  // the product overflows to infinity
        {1.7e308, tiny, 1, 100},
        {-1.7e308, tiny, 1, INT_MIN},
        {-1.7e308, 1.7e308, 1, INT_MIN},  // the product overflows before the division
        {-21474836.479, 1, 1, -2147483647},
        {-21474836.49, 1, 1, INT_MIN},
        {1, std::numeric_limits<double>::quiet_NaN(), 1, 100},
        {std::numeric_limits<double>::quiet_NaN(), 1, 1, 0},
    };
    for (const BarCase& c : cases) {
        EXPECT_EQ(BarPosition(c.reading, c.threshold, c.perMinute), c.position)
            << c.reading << " against " << c.threshold;
    }
}

// Seconds are dropped, not rounded: 3599 s is 59 whole minutes. The cap of 99:59 keeps the text at
// five characters and has to apply before any conversion to an integer, as 1.7e308 fits none.
// Negative times and NaN read as zero.
TEST(AccumulationText, WholeMinutesAsHoursAndMinutesUpToTheCap) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},      {59, "00:00"},       {60, "00:01"},
        {3599, "00:59"},   {3600, "01:00"},     {36000, "10:00"},
        {359999, "99:59"}, {360000, "99:59"},   {1.7e308, "99:59"},
        {-60, "00:00"},    {-1.7e308, "00:00"}, {std::numeric_limits<double>::quiet_NaN(), "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(AccumulationText(c.seconds), c.text) << c.seconds;
}

// In the formulas beside the cases, A is coef * background, J is corrExp, K is corrGain, o is
// corrStart, and d is A - o.
struct CorrectionCase {
    int kind;
    double coef, background, corrExp, corrGain, corrStart;
    double expected;
};

// Kind 4 with A = 2, J = 0.01, K = 1, o = 1 gives 2 + 100 * (exp(0.01) - 1) = 3.0050167. Kinds 2
// and 3 share a form: A = 12, J = 50, K = 3, d = 10 gives 12 + (exp(0.5) - 1) + 0.03 = 12.6787213.
// At or below the onset, and for the other kinds tried, A comes back unchanged.
TEST(CorrectedGammaBackground, EachKindHasItsOwnFormAboveTheOnset) {
    const CorrectionCase cases[] = {
        {4, 1, 2, 0.01, 1, 1, 3.0050167},  // A + 100K(exp(J(A-o)) - 1)
        {2, 1, 12, 50, 3, 2, 12.6787213},  // A + exp(0.001 J d) - 1 + 0.0001 K d²
        {3, 1, 12, 50, 3, 2, 12.6787213},
        {3, 2, 6, 50, 3, 2, 12.6787213},  // A is the coefficient
                                          // times the background
        {4, 1, 1, 0.01, 1, 1, 1},         // A equal to the onset: no correction
        {2, 1, 2, 50, 3, 2, 2},
        {4, 1, 0.5, 0.01, 1, 1, 0.5},  // below the onset
        {1, 1, 12, 50, 3, 2, 12},      // kind 1 never corrects
        {0, 1, 12, 50, 3, 2, 12},
        {5, 1, 12, 50, 3, 2, 12},
        {7, 1, 12, 50, 3, 2, 12},
        {9, 1, 12, 50, 3, 2, 12},
        {-1, 1, 12, 50, 3, 2, 12},
    };
    for (const CorrectionCase& c : cases) {
        EXPECT_NEAR(CorrectedGammaBackground(c.kind, c.coef, c.background, c.corrExp, c.corrGain,
                                             c.corrStart),
                    c.expected, 1e-6)
            << "kind " << c.kind;
    }
}

// The exponent is 1e6 * 1e6 = 1e12, far past what exp can return in a double. The sign is checked
// as well, because the correction only adds to the background here.
TEST(CorrectedGammaBackground, AnExponentBeyondADoubleGivesInfinityNotUndefinedBehaviour) {
    const double g = CorrectedGammaBackground(4, 1, 1e6, 1e6, 1, 0);
    EXPECT_TRUE(std::isinf(g) && g > 0);
}

// The ints are printed as 32-bit unsigned numbers, so -1 becomes 4294967295. The two forms differ
// only in the clock's zero padding to two digits, which is a minimum width: 123 is not cut.
TEST(FieldTexts, ClockFieldsAndLogCountAreUnsigned) {
    const struct {
        int value;
        const char* clock;
        const char* count;
    } cases[] = {
        {0, "00", "0"},
        {7, "07", "7"},
        {23, "23", "23"},
        {123, "123", "123"},
        {-1, "4294967295", "4294967295"},
        {INT_MIN, "2147483648", "2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClockFieldText(c.value), c.clock) << c.value;
        EXPECT_EQ(LogCountText(c.value), c.count) << c.value;
    }
}

// Exactly 0.001 still counts as no background. No absolute value is taken, so a large negative
// number does not tick either.
TEST(SubtractsBackground, TicksStrictlyAboveOneThousandth) {
    EXPECT_FALSE(SubtractsBackground(0.001));
    EXPECT_TRUE(SubtractsBackground(0.0011));
    EXPECT_FALSE(SubtractsBackground(0));
    EXPECT_FALSE(SubtractsBackground(-1.7e308));
    EXPECT_TRUE(SubtractsBackground(1.7e308));
}

// Text and bar are derived separately from the unscaled reading. Beta's 37.6 rounds to "38" in the
// text but truncates to 37 on the bar, and alpha's -12.4 against 50 is -24.8, cut to -24. A dose
// of 5000 shows as "5.00" in the larger unit, while its bar still compares 5000 with 10000. The
// search rate is multiplied by 60 for both.
TEST(ReadingOf, EachModeShowsItsOwnReadingUnitAndShare) {
    using M = double DeviceState::*;
    const struct {
        int mode;
        M reading;
        double value;
        M threshold;
        double limit;
        const char* text;
        const char* unit;
        int bar;
    } cases[] = {
        {MODE_GAMMA, &DeviceState::m_dDoseRate, 0.0999, &DeviceState::m_dGammaThr, 0.1, "0.10",
         "мкЗв/ч", 99},
        {MODE_GAMMA, &DeviceState::m_dDoseRate, 2500000, &DeviceState::m_dGammaThr, 0, "2.50",
         "Зв/ч", 100},
        {MODE_DOSE, &DeviceState::m_dDose, 5000, &DeviceState::m_dDoseThr, 10000, "5.00", "мЗв",
         50},
        {MODE_BETA, &DeviceState::m_dBetaFlux, 37.6, &DeviceState::m_dBetaThr, 100, "38",
         "1/мин*см2", 37},
        {MODE_ALPHA, &DeviceState::m_dAlphaFlux, -12.4, &DeviceState::m_dAlphaThr, 50, "-12",
         "1/мин*см2", -24},
        {MODE_SEARCH, &DeviceState::m_dCountRate, 2.5, &DeviceState::m_dSearchThr, 300, "150",
         "1/мин", 50},
    };
    for (const auto& c : cases) {
        // Every other reading and threshold holds a value that would show if it were used.
        DeviceState s = InMode(c.mode);
        // A wrong reading would print 777, and a wrong threshold of a million would pull the bar
        // to 0, neither of which appears in the table.
        for (M m : {&DeviceState::m_dDoseRate, &DeviceState::m_dDose, &DeviceState::m_dBetaFlux,
                    &DeviceState::m_dAlphaFlux, &DeviceState::m_dCountRate}) {
            s.*m = 777;
        }
        for (M m : {&DeviceState::m_dGammaThr, &DeviceState::m_dDoseThr, &DeviceState::m_dBetaThr,
                    &DeviceState::m_dAlphaThr, &DeviceState::m_dSearchThr}) {
            s.*m = 1e6;
        }
        // These two come after the fill, which would otherwise overwrite them.
        s.*c.reading = c.value;
        s.*c.threshold = c.limit;
        const std::optional<ReadingTexts> r = ReadingOf(s);
        ASSERT_TRUE(r.has_value()) << "mode " << c.mode;
        EXPECT_EQ(r->value, c.text) << "mode " << c.mode;
        EXPECT_STREQ(r->unit, c.unit) << "mode " << c.mode;
        EXPECT_EQ(r->barPosition, c.bar) << "mode " << c.mode;
    }
}

// The caller gets an empty optional to test for, not a default text; 5 is the first number past
// the table.
TEST(ReadingOf, ModesOutsideTheFiveHaveNone) {
    for (int mode : {-1, 5, 7, INT_MAX}) EXPECT_FALSE(ReadingOf(InMode(mode))) << mode;
}

// An unknown mode still has an auxiliary text, unlike its reading, background and threshold, which
// are absent. 3600 s gives "01:00", and 37.4 is rounded to whole percent.
TEST(AuxText, AccumulationInDoseModeAndTheMetersPercentageElsewhere) {
    DeviceState s;
    s.m_dAccumTime = 3600;
    s.m_dPercent = 37.4;
    const struct {
        int mode;
        const char* text;
    } cases[] = {
        {MODE_DOSE, "01:00"}, {MODE_GAMMA, "37%"}, {MODE_SEARCH, "37%"},
        {MODE_ALPHA, "37%"},  {MODE_BETA, "37%"},  {7, "37%"},
    };
    for (const auto& c : cases) {
        s.m_nMode = c.mode;
        EXPECT_EQ(AuxText(s), c.text) << "mode " << c.mode;
    }
}

// Alpha is 0.5 * 2 * 60 = 60 and beta 0.5 * 0.25 * 60 = 7.5, printed as "8". Search has no
// coefficient: 0.5 * 60 = 30. Gamma is not multiplied by 60 but goes through the kind 4
// correction: A = 2 becomes 3.005, printed as "3.01".
TEST(BackgroundOf, ConvertedPerModeAndAbsentInDoseMode) {
    DeviceState s;
    s.m_dBackground = 0.5;
    s.m_dAlphaCoef = 2;
    s.m_dBetaCoef = 0.25;
    s.m_nKind = 4;
    s.m_dGammaCoef = 4;  // A = 2
    s.m_dCorrStart = 1;
    s.m_dCorrExp = 0.01;
    s.m_dCorrGain = 1;
    const struct {
        int mode;
        const char* value;
        const char* unit;
    } cases[] = {
        {MODE_ALPHA, "60", "1/мин*см2"},
        {MODE_BETA, "8", "1/мин*см2"},
        {MODE_GAMMA, "3.01", "мкЗв/ч"},
        {MODE_SEARCH, "30", "1/мин"},
    };
    for (const auto& c : cases) {
        s.m_nMode = c.mode;
        const std::optional<BackgroundTexts> b = BackgroundOf(s);
        ASSERT_TRUE(b.has_value()) << "mode " << c.mode;
        EXPECT_EQ(b->value, c.value) << "mode " << c.mode;
        EXPECT_STREQ(b->unit, c.unit) << "mode " << c.mode;
    }
    for (int mode : {MODE_DOSE, 7, -1}) {
        s.m_nMode = mode;
        EXPECT_FALSE(BackgroundOf(s)) << "mode " << mode;
    }
}

// The background keeps two decimals at every size here: 12.6787 prints as "12.68", where a reading
// of that size would show one decimal.
TEST(BackgroundOf, GammaTextsOfTheWorkedCorrections) {
    DeviceState s = InMode(MODE_GAMMA);
    s.m_dGammaCoef = 1;
    s.m_dBackground = 12;
    s.m_dCorrStart = 2;
    s.m_dCorrExp = 50;
    s.m_dCorrGain = 3;
    const struct {
        int kind;
        const char* text;
    } cases[] = {{2, "12.68"}, {3, "12.68"}, {1, "12.00"}, {6, "12.00"}};
    for (const auto& c : cases) {
        s.m_nKind = c.kind;
        EXPECT_EQ(BackgroundOf(s)->value, c.text) << "kind " << c.kind;
    }
}

// The scale label is the value, a space and the unit. A dose threshold of 5000 stays "5000" in the
// base unit, although a dose reading of 5000 would move to the next one. The search threshold is
// already per minute, so it is not multiplied by 60, and a negative one is printed as it stands.
TEST(ThresholdOf, BaseUnitOfEachModeAndTheScaleLabel) {
    DeviceState s;
    s.m_dAlphaThr = 123.4;
    s.m_dBetaThr = 77.5;
    s.m_dGammaThr = 0.3;
    s.m_dDoseThr = 5000;  // thresholds are never unit-scaled
    s.m_dSearchThr = -1;
    const struct {
        int mode;
        const char* value;
        const char* unit;
        const char* scale;
    } cases[] = {
        {MODE_ALPHA, "123", "1/мин*см2", "123 1/мин*см2"},
        {MODE_BETA, "78", "1/мин*см2", "78 1/мин*см2"},
        {MODE_GAMMA, "0.30", "мкЗв/ч", "0.30 мкЗв/ч"},
        {MODE_DOSE, "5000", "мкЗв", "5000 мкЗв"},
        {MODE_SEARCH, "-1", "1/мин", "-1 1/мин"},
    };
    for (const auto& c : cases) {
        s.m_nMode = c.mode;
        const std::optional<ThresholdTexts> t = ThresholdOf(s);
        ASSERT_TRUE(t.has_value()) << "mode " << c.mode;
        EXPECT_EQ(t->value, c.value) << "mode " << c.mode;
        EXPECT_STREQ(t->unit, c.unit) << "mode " << c.mode;
        EXPECT_EQ(t->scaleMax, c.scale) << "mode " << c.mode;
    }
    s.m_nMode = 7;
    EXPECT_FALSE(ThresholdOf(s));
}

}  // namespace
}  // namespace pelmar
