// Arbitrary operator entries in the threshold and clock fields: every command that results
// must be short printable ASCII, a threshold within its mode's range, and a clock in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "device/clock_entry.h"
#include "device/number_text.h"
#include "device/reconcile.h"

namespace {

// First byte: the meter's mode (including modes outside 0..4); then fields split at '\n':
// threshold, hour, minute, day, month, year.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (fields.size() < 5) {
        const std::size_t cut = text.find('\n');
        if (cut == std::string_view::npos) break;
        fields.push_back(text.substr(0, cut));
        text.remove_prefix(cut + 1);
    }
    fields.push_back(text);
    while (fields.size() < 6) fields.emplace_back();
    return fields;
}

void CheckCommand(const std::string& command, int mode) {
    if (command.empty() || command.size() > 64) std::abort();
    for (const char c : command) {
        if (c < 0x20 || c > 0x7e) std::abort();
    }
    const char kind = command[0];
    if (kind == 'A' || kind == 'B' || kind == 'C' || kind == 'D' || kind == 'T') {
        const double value = pelmar::ReadReal(std::string_view(command).substr(1));
        if (!(value >= 0.0 && value <= pelmar::ThresholdUpperBound(mode))) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = static_cast<int>(data[0] % 7) - 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string_view> fields = Fields(text);

    if (const auto value = pelmar::ReadThresholdText(fields[0])) {
        if (!std::isfinite(*value)) std::abort();
    }

    pelmar::DeviceState state;
    state.m_nMode = mode;
    state.m_nModeWanted = mode;
    std::vector<std::string> sent;
    pelmar::ApplySettingsPass(state, fields[0],
                              [&sent](const std::string& command) { sent.push_back(command); });
    for (const std::string& command : sent) CheckCommand(command, mode);

    if (const auto clock =
            pelmar::ReadClockEntry(fields[1], fields[2], fields[3], fields[4], fields[5])) {
        if (clock->hour < 0 || clock->hour > 23 || clock->minute < 0 || clock->minute > 59 ||
            clock->day < 1 || clock->day > 31 || clock->month < 1 || clock->month > 12 ||
            clock->year < 0 || clock->year > 99) {
            std::abort();
        }
    }
    return 0;
}
