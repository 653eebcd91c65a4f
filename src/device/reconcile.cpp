// Settings reconciliation: wanted values against the meter's, compared exactly.
#include "device/reconcile.h"

#include <algorithm>

#include "device/commands.h"
#include "device/mode_table.h"
#include "device/number_text.h"
#include "device/trimmed.h"

namespace pelmar {

namespace {

// The device value follows the wanted one as soon as the command is on its way; the next
// poll replaces it with what the meter really took.
void ReconcileSetting(int wanted, int& device, std::string (*command)(int),
                      const CommandSink& send) {
    if (wanted == device) return;
    device = wanted;
    send(command(wanted));
}

// Only the threshold of the mode the meter is in (the one being left when the mode changes
// in the same pass). A wanted value equal to the meter's is left alone even out of range;
// one that clamps onto the meter's value (-5 against 0) needs no command either.
void ReconcileThreshold(DeviceState& state, const CommandSink& send) {
    const ModeRow* row = ModeRowOf(state.m_nMode);
    if (row == nullptr) return;
    double& wanted = state.*row->thresholdWanted;
    double& device = state.*row->threshold;
    if (wanted == device) return;
    wanted = ClampThreshold(row->mode, wanted);
    if (wanted == device) return;
    device = wanted;
    send(cmd::Threshold(row->mode, wanted));
}

}  // namespace

double ThresholdUpperBound(int mode) {
    const ModeRow* row = ModeRowOf(mode);
    return row != nullptr ? row->thresholdUpperBound : 0.0;
}

double ClampThreshold(int mode, double value) {
    // Also folds -0 into 0, so the meter is never sent "-0.000000".
    if (!(value > 0.0)) return 0.0;
    return std::min(value, ThresholdUpperBound(mode));
}

std::optional<double> ReadThresholdText(std::string_view text) {
    std::string number(Trimmed(text));
    std::replace(number.begin(), number.end(), ',', '.');
    if (number.empty() || RealPrefixLength(number) != number.size()) return std::nullopt;
    return ReadReal(number);
}

bool StoreThresholdEdit(DeviceState& state, std::string_view text) {
    const ModeRow* row = ModeRowOf(state.m_nMode);
    // The field shows the meter's threshold rounded (0.5 as "0" outside gamma). Read back
    // unchanged, that text would overwrite the meter's value on any unrelated action.
    if (row != nullptr && text == BaseUnitText(*row, state.*row->threshold)) {
        state.*row->thresholdWanted = state.*row->threshold;
        return true;
    }
    const std::optional<double> value = ReadThresholdText(text);
    if (!value) return false;
    if (row != nullptr) state.*row->thresholdWanted = *value;
    return true;
}

void ReconcileSettings(DeviceState& state, ThresholdEdit threshold, const CommandSink& send) {
    ReconcileSetting(state.m_nSoundWanted, state.m_nSound, cmd::Sound, send);
    ReconcileSetting(state.m_nBacklightWanted, state.m_nBacklight, cmd::Backlight, send);
    ReconcileSetting(state.m_nLogIntervalWanted, state.m_nLogInterval, cmd::LogInterval, send);
    if (threshold == ThresholdEdit::Taken) ReconcileThreshold(state, send);
    ReconcileSetting(state.m_nModeWanted, state.m_nMode, cmd::Mode, send);
}

void ApplySettingsPass(DeviceState& state, std::string_view thresholdText,
                       const CommandSink& send) {
    const bool taken = StoreThresholdEdit(state, thresholdText);
    ReconcileSettings(state, taken ? ThresholdEdit::Taken : ThresholdEdit::Rejected, send);
}

}  // namespace pelmar
