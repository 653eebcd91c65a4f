// from_chars/to_chars never consult the C locale, so a decimal comma in the operator's
// regional settings cannot leak into the record or into how a command is read.
#include "number_codec.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace metersim {

std::optional<std::uint32_t> ParseUnsigned(std::string_view text, std::uint32_t max,
                                           std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > max) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<double> ParseReal(std::string_view text, double min, double max) {
    // from_chars alone would take "inf", "nan" and hexadecimal-free "1e999" (out of range);
    // a meter register only takes digits, a point, a sign and an exponent.
    for (char c : text) {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+';
        if (!allowed) return std::nullopt;
    }
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value == 0 ? 0.0 : value;  // no "-0.0" in the record
}

std::optional<std::array<int, 3>> ParseTriple(std::string_view text, char separator) {
    std::array<int, 3> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t stop = i + 1 < values.size() ? text.find(separator) : text.size();
        if (stop == std::string_view::npos) return std::nullopt;
        const auto value = ParseUnsigned(text.substr(0, stop), 999, 3);
        if (!value) return std::nullopt;
        values[i] = static_cast<int>(*value);
        text.remove_prefix(stop == text.size() ? stop : stop + 1);
    }
    return values;
}

std::string FormatFixed(double value, int decimals) {
    char buffer[400];  // the largest double in fixed point has 309 digits
    if (!std::isfinite(value) || value == 0) value = 0;  // also folds -0.0
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "0";
    return std::string(buffer, ptr);
}

std::string FormatReal(double value, int decimals) {
    std::string text = FormatFixed(value, decimals);
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return text + ".0";
    std::size_t keep = text.size();
    while (keep > point + 2 && text[keep - 1] == '0') --keep;
    text.resize(keep);
    // A tiny negative value rounds to "-0.0".
    return text == "-0.0" ? "0.0" : text;
}

std::string FormatTwoDigits(int value) {
    char buffer[16];
    const bool negative = value < 0;
    const unsigned magnitude =
        negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    (void)ec;
    std::string digits(buffer, ptr);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

}  // namespace metersim
