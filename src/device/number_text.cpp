// Locale-free number conversions: from_chars/to_chars never consult the C locale, so a
// decimal comma in the user's regional settings cannot change what the meter is sent.
#include "device/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "device/number_scan.h"

namespace pelmar {

namespace {

using number_scan::IsDigit;
using number_scan::kExponentCap;

// The power of ten of the first nonzero digit of a prefix the scan has accepted (digits, an
// optional point and fraction, an optional exponent); only a result out of range asks.
long long FirstDigitExponent(std::string_view number) {
    long long position = -1;  // of the digit before the point, counting from it
    long long leadingZeros = 0;
    bool seen = false;
    std::size_t i = 0;
    for (; i < number.size() && IsDigit(number[i]); ++i) {
        seen = seen || number[i] != '0';
        if (seen) ++position;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; !seen && i < number.size() && IsDigit(number[i]); ++i) {
            seen = number[i] != '0';
            ++leadingZeros;
        }
    }
    while (i < number.size() && number[i] != 'e' && number[i] != 'E') ++i;
    long long exponent = 0;
    if (i < number.size()) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
        for (; i < number.size(); ++i) {
            exponent = std::min(kExponentCap, exponent * 10 + (number[i] - '0'));
        }
        if (negative) exponent = -exponent;
    }
    return (position >= 0 ? position : -leadingZeros) + exponent;
}

}  // namespace

namespace number_scan {

// Out of range, the first significant digit decides: below the point the value goes to 0,
// above it to the largest double, either with its sign.
double ConvertLongReal(std::string_view number, bool negative) {
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        if (FirstDigitExponent(number.substr(negative ? 1 : 0)) < 0) {
            return negative ? -0.0 : 0.0;
        }
        const double largest = std::numeric_limits<double>::max();
        return negative ? -largest : largest;
    }
    if (result.ec != std::errc()) return 0.0;
    return value;
}

}  // namespace number_scan

double ReadReal(std::string_view text) {
    double value = 0.0;
    number_scan::ScanReal(text.data(), text.data() + text.size(), &value);
    return value;
}

std::size_t RealPrefixLength(std::string_view text) {
    double value = 0.0;
    return static_cast<std::size_t>(
        number_scan::ScanReal(text.data(), text.data() + text.size(), &value) - text.data());
}

int ReadInt(std::string_view text) {
    int value = 0;
    number_scan::ScanInt(text.data(), text.data() + text.size(), &value);
    return value;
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
