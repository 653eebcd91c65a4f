// The reconciliation pass behind ApplySettings: one command for each wanted setting that
// differs from the meter's, the threshold clamped into its mode's range, the mode last.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "device/device_state.h"

namespace pelmar {

// Hands one command text to the drive channel.
using CommandSink = std::function<void(const std::string& command)>;

// A threshold goes out within 0 and its mode's upper bound.
double ThresholdUpperBound(int mode);  // 0 for a mode outside 0..4
double ClampThreshold(int mode, double value);

// The threshold field as a number: blanks around it are allowed and a decimal comma reads
// as the point ("12,5" is 12.5). Anything else ("", "abc", "12abc") is no number.
std::optional<double> ReadThresholdText(std::string_view text);

// Stores the field's number as the wanted threshold of the meter's current mode m_nMode
// (not of the mode wanted). A field that still shows the meter's threshold as the readout
// writes it stands for the meter's value itself, not for its rounded text. False when the
// text is no number: nothing is stored.
bool StoreThresholdEdit(DeviceState& state, std::string_view text);

enum class ThresholdEdit {
    Taken,     // the field held a number: the current mode's threshold takes part
    Rejected,  // it did not: the threshold is left out of this pass
};

// Sound, backlight, log interval, the threshold of the current mode, then the mode. Each
// difference sets the device value ahead of the meter's answer and sends its command.
void ReconcileSettings(DeviceState& state, ThresholdEdit threshold, const CommandSink& send);

// The whole pass behind ApplySettings over the threshold field's text, read once:
// StoreThresholdEdit, then ReconcileSettings with the threshold taken part only when the
// field held a number.
void ApplySettingsPass(DeviceState& state, std::string_view thresholdText, const CommandSink& send);

}  // namespace pelmar
