// Locale-free number conversions: from_chars/to_chars never consult the C locale, so a
// decimal comma in the user's regional settings cannot change what the meter is sent.
#include "device/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "device/trimmed.h"

namespace pelmar {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
}

// An optional "+" or "-" at i; where the digits begin.
std::size_t SkipSign(std::string_view s, std::size_t i, bool* negative) {
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        *negative = s[i] == '-';
        return i + 1;
    }
    return i;
}

struct RealShape {
    std::size_t begin = 0;  // first character of the sign or digits
    std::size_t end = 0;    // one past the prefix; 0 when there is no number
    bool negative = false;
    long long decimalExponent = 0;  // position of the first significant digit
    bool allZero = true;
};

constexpr long long kExponentCap = 1000000;

RealShape Scan(std::string_view s) {
    RealShape shape;
    std::size_t i = SkipBlanks(s);
    shape.begin = i;
    i = SkipSign(s, i, &shape.negative);
    std::size_t digits = 0;
    long long intDigits = 0;  // significant digits before the point
    long long leadingFracZeros = 0;
    bool seenSignificant = false;
    while (i < s.size() && IsDigit(s[i])) {
        if (s[i] != '0') seenSignificant = true;
        if (seenSignificant) ++intDigits;
        ++digits;
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        std::size_t frac = 0;
        while (j < s.size() && IsDigit(s[j])) {
            if (!seenSignificant) {
                if (s[j] != '0') {
                    seenSignificant = true;
                } else {
                    ++leadingFracZeros;
                }
            }
            ++frac;
            ++j;
        }
        if (digits + frac > 0) {
            digits += frac;
            i = j;
        }
    }
    if (digits == 0) return RealShape{};
    shape.allZero = !seenSignificant;
    shape.end = i;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            expNegative = s[j] == '-';
            ++j;
        }
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) {
                exponent = std::min(kExponentCap, exponent * 10 + (s[j] - '0'));
                ++j;
            }
            if (expNegative) exponent = -exponent;
            shape.end = j;
        }
    }
    shape.decimalExponent = (intDigits > 0 ? intDigits - 1 : -leadingFracZeros - 1) + exponent;
    return shape;
}

}  // namespace

std::size_t RealPrefixLength(std::string_view text) {
    return Scan(text).end;
}

double ReadReal(std::string_view text) {
    const RealShape shape = Scan(text);
    if (shape.end == 0) return 0.0;
    std::string_view number = text.substr(shape.begin, shape.end - shape.begin);
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        if (shape.allZero || shape.decimalExponent < 0) return shape.negative ? -0.0 : 0.0;
        const double largest = std::numeric_limits<double>::max();
        return shape.negative ? -largest : largest;
    }
    if (result.ec != std::errc()) return 0.0;
    return value;
}

int ReadInt(std::string_view text) {
    bool negative = false;
    std::size_t i = SkipSign(text, SkipBlanks(text), &negative);
    constexpr long long kMax = std::numeric_limits<int>::max();
    constexpr long long kMin = std::numeric_limits<int>::min();
    long long magnitude = 0;
    while (i < text.size() && IsDigit(text[i])) {
        magnitude = std::min(-kMin, magnitude * 10 + (text[i] - '0'));
        ++i;
    }
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp(value, kMin, kMax));
}

std::string FormatFixed(double value, int decimals, int width) {
    // The largest double in fixed notation has 309 digits before the point.
    char buffer[400];
    decimals = std::clamp(decimals, 0, 20);
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string FormatUnsigned(std::uint32_t value, int minDigits) {
    std::string text = std::to_string(value);
    if (minDigits > 0 && text.size() < static_cast<std::size_t>(minDigits)) {
        text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), '0');
    }
    return text;
}

std::string FormatSigned(int value, int minDigits) {
    const bool negative = value < 0;
    const std::uint32_t magnitude =
        negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    // printf counts the sign into the width of "%02d": -5 gives "-5".
    const int digits = negative ? minDigits - 1 : minDigits;
    std::string text = FormatUnsigned(magnitude, digits);
    return negative ? "-" + text : text;
}

}  // namespace pelmar
