// Reading the clock fields: short digit strings only, so "-1", "2024" or an empty field
// never reach the meter as a date.
#include "device/clock_entry.h"

#include "device/trimmed.h"

namespace pelmar {

namespace {

// Turns five typed texts into one clock entry, all or nothing. ReadClockEntry sends each text
// through ReadInRange, which has ReadClockField parse the digits and then checks the bounds; an
// empty optional from either step refuses the whole entry.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<int> ReadInRange(std::string_view text, int low, int high) {
    const std::optional<int> value = ReadClockField(text);
    // The test for no value comes first, because an empty optional must not be dereferenced.
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> ReadClockField(std::string_view text) {
    const std::string_view digits = Trimmed(text);
    // Measured after trimming, so " 7 " passes and "007" does not. Two digits also cap the value
    // at 99.
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<ClockEntry> ReadClockEntry(std::string_view hour, std::string_view minute,
                                         std::string_view day, std::string_view month,
                                         std::string_view year) {
    const auto h = ReadInRange(hour, 0, 23);
    const auto mi = ReadInRange(minute, 0, 59);
    const auto d = ReadInRange(day, 1, 31);
    const auto mo = ReadInRange(month, 1, 12);
    const auto y = ReadInRange(year, 0, 99);
    if (!h || !mi || !d || !mo || !y) return std::nullopt;
    return ClockEntry{*h, *mi, *d, *mo, *y};
}

}  // namespace pelmar
