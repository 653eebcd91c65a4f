// Numbers as the meter reads them from a command or an option and writes them into its
// record: strict, bounded, and with "." as the decimal point whatever the process locale.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace metersim {

// Decimal digits only (no sign, no blanks), at most `maxDigits` of them, value <= `max`.
std::optional<std::uint32_t> ParseUnsigned(std::string_view text, std::uint32_t max,
                                           std::size_t maxDigits = 10);

// A finite real in plain decimal or exponent form, the whole text and nothing else,
// within [min, max].
std::optional<double> ParseReal(std::string_view text, double min, double max);

// Three unsigned values separated by `separator`, each of 1..3 digits.
std::optional<std::array<int, 3>> ParseTriple(std::string_view text, char separator);

// Fixed point with exactly `decimals` places; a value that is not finite writes as 0.
std::string FormatFixed(double value, int decimals);

// Fixed point with at most `decimals` places, trailing zeros dropped down to one place:
// 0.3 -> "0.3", 1000 -> "1000.0". Never an exponent.
std::string FormatReal(double value, int decimals);

// "%02d": at least two digits.
std::string FormatTwoDigits(int value);

}  // namespace metersim
