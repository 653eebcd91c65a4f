// The readout's arithmetic and texts; every number is formatted without the process locale.
#include "panel/readout_format.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "device/kind_table.h"
#include "device/mode_table.h"
#include "device/number_text.h"

namespace pelmar {

namespace {

constexpr double kPercent = 100;
constexpr double kSecondsPerMinute = 60;
// 99 x 60 + 59, the last whole minute that four digits can show as hours and minutes.
constexpr double kMaxAccumMinutes = 5999;
constexpr double kBackgroundTick = 0.001;

std::string WithUnit(const std::string& number, const char* unit) {
    return number + " " + unit;
}

}  // namespace

int BarPosition(double reading, double threshold, double perMinute) {
    // Negated so that a threshold that is not a number also gives the full bar, and the division
    // below never sees zero.
    if (!(threshold > 0)) return 100;
    double quotient = reading * kPercent * perMinute / threshold;
    // Must come before the cast: a NaN fails both range comparisons, and converting it to int is
    // undefined. With a positive threshold it comes from a NaN reading or from infinity over
    // infinity.
    if (std::isnan(quotient)) return 0;
    if (quotient > 100) return 100;
    if (quotient < INT_MIN) return INT_MIN;
    return static_cast<int>(quotient);  // truncates toward zero
}

// Limits the minutes while they are still a double, so even an infinite time converts within
// range. 3725 seconds are 62.08 minutes, cut to 62, which shows as "01:02"; leftover seconds are
// dropped, not rounded.
std::string AccumulationText(double seconds) {
    double minutes = seconds / kSecondsPerMinute;
    if (!(minutes >= 0)) minutes = 0;
    if (minutes > kMaxAccumMinutes) minutes = kMaxAccumMinutes;
    const auto whole = static_cast<std::uint32_t>(minutes);
    return FormatUnsigned(whole / 60, 2) + ":" + FormatUnsigned(whole % 60, 2);
}

// Both corrections add zero at the onset, since exp(0) - 1 is 0, so the value does not jump there.
// A kind without a table row gets the plain product. Quadratic example: 10 above corrStart with
// corrExp 100 and corrGain 100 adds e - 1 + 1, about 2.72.
double CorrectedGammaBackground(int kind, double gammaCoef, double background, double corrExp,
                                double corrGain, double corrStart) {
    const double a = gammaCoef * background;
    if (!(a > corrStart)) return a;
    const KindRow* row = KindRowOf(kind);
    switch (row != nullptr ? row->correction : GammaCorrection::None) {
        case GammaCorrection::WithGain:
            return a + 100 * corrGain * (std::exp(corrExp * (a - corrStart)) - 1);
        case GammaCorrection::WithQuadratic: {
            const double d = a - corrStart;
            return std::exp(0.001 * corrExp * d) + 0.0001 * corrGain * d * d - 1 + a;
        }
        case GammaCorrection::None:
            break;
    }
    return a;
}

std::string ClockFieldText(int value) {
    return FormatUnsigned(static_cast<std::uint32_t>(value), 2);
}

std::string LogCountText(int count) {
    return FormatUnsigned(static_cast<std::uint32_t>(count));
}

bool SubtractsBackground(double background) {
    return background > kBackgroundTick;
}

std::optional<ReadingTexts> ReadingOf(const DeviceState& s) {
    const ModeRow* row = ModeRowOf(s.m_nMode);
    if (row == nullptr) return std::nullopt;
    const double reading = s.*row->reading;
    const int bar = BarPosition(reading, s.*row->threshold, row->perMinute);
    // A mode with a single unit has no steps to scale through: it shows a whole number, multiplied
    // by the same perMinute the bar uses.
    if (row->units.count == 1) {
        return ReadingTexts{FormatFixed(reading * row->perMinute, 0), row->units.Base(), bar};
    }
    // Text and unit must come from the same scaling result, or the number would stand beside the
    // wrong unit. The bar keeps using the unscaled reading.
    ScaledReading scaled = ScaleReading(reading, row->units.count);
    return ReadingTexts{std::move(scaled.text), row->units[static_cast<std::size_t>(scaled.step)],
                        bar};
}

std::string AuxText(const DeviceState& s) {
    if (s.m_nMode == MODE_DOSE) return AccumulationText(s.m_dAccumTime);
    return FormatFixed(s.m_dPercent, 0) + "%";
}

std::optional<double> BackgroundValueOf(const DeviceState& s) {
    const ModeRow* row = ModeRowOf(s.m_nMode);
    if (row == nullptr) return std::nullopt;
    switch (row->background) {
        case BackgroundForm::Hidden:
            return std::nullopt;
        case BackgroundForm::PerMinute: {
            double value = s.m_dBackground * kSecondsPerMinute;
            // A null coefficient leaves the plain per-minute rate: 0.5 becomes 30.
            if (row->backgroundCoef != nullptr) value *= s.*row->backgroundCoef;
            return value;
        }
        case BackgroundForm::Corrected:
            return CorrectedGammaBackground(s.m_nKind, s.m_dGammaCoef, s.m_dBackground,
                                            s.m_dCorrExp, s.m_dCorrGain, s.m_dCorrStart);
    }
    return std::nullopt;
}

std::optional<BackgroundTexts> BackgroundOf(const DeviceState& s) {
    const std::optional<double> value = BackgroundValueOf(s);
    if (!value) return std::nullopt;
    // The row cannot be null here: BackgroundValueOf gives a value only after finding the row of
    // this same mode.
    const ModeRow& row = *ModeRowOf(s.m_nMode);
    return BackgroundTexts{BaseUnitText(row, *value), row.units.Base()};
}

std::optional<ThresholdTexts> ThresholdOf(const DeviceState& s) {
    const ModeRow* row = ModeRowOf(s.m_nMode);
    if (row == nullptr) return std::nullopt;
    std::string value = BaseUnitText(*row, s.*row->threshold);
    // Built before value is moved from below; afterwards the label could lose its number.
    std::string scaleMax = WithUnit(value, row->units.Base());
    return ThresholdTexts{std::move(value), row->units.Base(), std::move(scaleMax)};
}

}  // namespace pelmar
