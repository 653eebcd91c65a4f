// The readout's arithmetic and texts; every number is formatted without the process locale.
#include "panel/readout_format.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "device/number_text.h"
#include "panel/texts.h"

namespace pelmar {

namespace {

constexpr double kStepLimit = 999.9;
constexpr double kStepDivisor = 1000;
constexpr double kPercent = 100;
constexpr double kSecondsPerMinute = 60;
constexpr double kMaxAccumMinutes = 5999;
constexpr double kBackgroundTick = 0.001;

std::string WithUnit(const std::string& number, const char* unit) {
    return number + " " + unit;
}

}  // namespace

ScaledReading ScaleReading(double value) {
    int step = 0;
    // An infinity never drops below the limit; the parser saturates, so only finite values
    // arrive, but the loop must end for anything.
    while (std::isfinite(value) && value >= kStepLimit) {
        value /= kStepDivisor;
        ++step;
    }
    return {FormatReading(value), step};
}

const char* UnitOfStep(const char* const (&units)[3], int step) {
    if (step < 0) step = 0;
    if (step > 2) step = 2;
    return units[step];
}

std::string FormatReading(double value) {
    if (value < 10) return FormatFixed(value, 2, 4);
    if (value < 100) return FormatFixed(value, 1, 4);
    return FormatFixed(value, 0, 4);
}

int BarPosition(double reading, double threshold, double perMinute) {
    if (!(threshold > 0)) return 100;
    double quotient = reading * kPercent * perMinute / threshold;
    if (std::isnan(quotient)) return 0;
    if (quotient > 100) return 100;
    if (quotient < INT_MIN) return INT_MIN;
    return static_cast<int>(quotient);  // truncates toward zero
}

std::string AccumulationText(double seconds) {
    double minutes = seconds / kSecondsPerMinute;
    if (!(minutes >= 0)) minutes = 0;
    if (minutes > kMaxAccumMinutes) minutes = kMaxAccumMinutes;
    const auto whole = static_cast<std::uint32_t>(minutes);
    return FormatUnsigned(whole / 60, 2) + ":" + FormatUnsigned(whole % 60, 2);
}

double CorrectedGammaBackground(int kind, double gammaCoef, double background, double corrExp,
                                double corrGain, double corrStart) {
    const double a = gammaCoef * background;
    if (!(a > corrStart)) return a;
    if (kind == 4) return a + 100 * corrGain * (std::exp(corrExp * (a - corrStart)) - 1);
    if (kind == 2 || kind == 3) {
        const double d = a - corrStart;
        return std::exp(0.001 * corrExp * d) + 0.0001 * corrGain * d * d - 1 + a;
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
    switch (s.m_nMode) {
        case MODE_GAMMA: {
            ScaledReading r = ScaleReading(s.m_dDoseRate);
            return ReadingTexts{std::move(r.text), UnitOfStep(text::kGammaUnits, r.step),
                                BarPosition(s.m_dDoseRate, s.m_dGammaThr)};
        }
        case MODE_DOSE: {
            ScaledReading r = ScaleReading(s.m_dDose);
            return ReadingTexts{std::move(r.text), UnitOfStep(text::kDoseUnits, r.step),
                                BarPosition(s.m_dDose, s.m_dDoseThr)};
        }
        case MODE_BETA:
            return ReadingTexts{FormatFixed(s.m_dBetaFlux, 0), text::kFluxUnit,
                                BarPosition(s.m_dBetaFlux, s.m_dBetaThr)};
        case MODE_ALPHA:
            return ReadingTexts{FormatFixed(s.m_dAlphaFlux, 0), text::kFluxUnit,
                                BarPosition(s.m_dAlphaFlux, s.m_dAlphaThr)};
        case MODE_SEARCH:
            return ReadingTexts{FormatFixed(s.m_dCountRate * kSecondsPerMinute, 0),
                                text::kCountUnit,
                                BarPosition(s.m_dCountRate, s.m_dSearchThr, kSecondsPerMinute)};
        default:
            return std::nullopt;
    }
}

std::string AuxText(const DeviceState& s) {
    if (s.m_nMode == MODE_DOSE) return AccumulationText(s.m_dAccumTime);
    return FormatFixed(s.m_dPercent, 0) + "%";
}

std::optional<BackgroundTexts> BackgroundOf(const DeviceState& s) {
    const double perMinute = s.m_dBackground * kSecondsPerMinute;
    switch (s.m_nMode) {
        case MODE_ALPHA:
            return BackgroundTexts{FormatFixed(perMinute * s.m_dAlphaCoef, 0), text::kFluxUnit};
        case MODE_BETA:
            return BackgroundTexts{FormatFixed(perMinute * s.m_dBetaCoef, 0), text::kFluxUnit};
        case MODE_GAMMA:
            return BackgroundTexts{
                FormatFixed(CorrectedGammaBackground(s.m_nKind, s.m_dGammaCoef, s.m_dBackground,
                                                     s.m_dCorrExp, s.m_dCorrGain, s.m_dCorrStart),
                            2),
                text::kGammaUnits[0]};
        case MODE_SEARCH:
            return BackgroundTexts{FormatFixed(perMinute, 0), text::kCountUnit};
        default:
            return std::nullopt;
    }
}

std::optional<ThresholdTexts> ThresholdOf(const DeviceState& s) {
    const double* threshold = DeviceThreshold(s, s.m_nMode);
    if (threshold == nullptr) return std::nullopt;
    const char* unit = nullptr;
    int decimals = 0;
    switch (s.m_nMode) {
        case MODE_ALPHA:
        case MODE_BETA:
            unit = text::kFluxUnit;
            break;
        case MODE_GAMMA:
            unit = text::kGammaUnits[0];
            decimals = 2;
            break;
        case MODE_DOSE:
            unit = text::kDoseUnits[0];
            break;
        default:
            unit = text::kCountUnit;
            break;
    }
    std::string value = FormatFixed(*threshold, decimals);
    std::string scaleMax = WithUnit(value, unit);
    return ThresholdTexts{std::move(value), unit, std::move(scaleMax)};
}

}  // namespace pelmar
