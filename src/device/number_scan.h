// The one home of the number grammars that number_text.h reads by: inline, so that a reader
// of values in place (the status record's) gathers each number in the pass that finds its
// end, with nothing cut out or scanned again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "device/trimmed.h"

namespace pelmar {
namespace number_scan {

constexpr bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

inline const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) ++p;
    return p;
}

// An optional "+" or "-" at p; where the digits begin.
inline const char* SkipSign(const char* p, const char* end, bool* negative) {
    if (p < end && (*p == '+' || *p == '-')) {
        *negative = *p == '-';
        return p + 1;
    }
    return p;
}

// Adds the digits from p on to the decimal mantissa m (which wraps past 19 digits) and
// returns one past them.
inline const char* GatherDigits(const char* p, const char* end, std::uint64_t* m) {
    // Kept in a local: a store through *m could alias the text, forcing a reload per digit.
    std::uint64_t value = *m;
    for (; p < end && IsDigit(*p); ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
    *m = value;
    return p;
}

constexpr long long kExponentCap = 1000000;
// Nineteen decimal digits always fit 64 bits.
constexpr std::ptrdiff_t kMantissaDigits = 19;
// Below 2^53 a mantissa is an exact double, and so is every power of ten up to 1e22: one
// multiplication or division of the two then rounds exactly as the full conversion does.
constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;
constexpr long long kExactPower = 22;
constexpr double kPowers[kExactPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A value too long or too far out for the exact product: from_chars converts the prefix the
// scan has delimited (its sign included), saturating a result out of range.
double ConvertLongReal(std::string_view number, bool negative);

// strtod's decimal grammar: blanks, sign, digits, ".", fraction, exponent. Reads the longest
// such prefix of [p, end) into *value and returns one past it, or p itself when there is none
// (*value is then 0).
inline const char* ScanReal(const char* p, const char* end, double* value) {
    // A meter's value starts with its first digit: blanks and sign are looked for only when
    // it does not.
    const bool plain = p < end && IsDigit(*p);
    const char* i = plain ? p : SkipBlanks(p, end);
    const char* begin = i;
    bool negative = false;
    if (!plain) i = SkipSign(i, end, &negative);
    const char* digitsBegin = i;
    std::uint64_t mantissa = 0;  // wraps past 19 digits, which then take the long way
    i = GatherDigits(i, end, &mantissa);
    std::ptrdiff_t digits = i - digitsBegin;
    long long exponent = 0;
    if (i < end && *i == '.') {
        const char* j = GatherDigits(i + 1, end, &mantissa);
        const std::ptrdiff_t fraction = j - (i + 1);
        if (digits + fraction > 0) {
            digits += fraction;
            exponent = -fraction;
            i = j;
        }
    }
    if (digits == 0) {
        *value = 0.0;
        return p;
    }
    if (i < end && (*i == 'e' || *i == 'E')) {
        bool expNegative = false;
        const char* j = SkipSign(i + 1, end, &expNegative);
        if (j < end && IsDigit(*j)) {
            long long written = 0;
            for (; j < end && IsDigit(*j); ++j) {
                written = std::min(kExponentCap, written * 10 + (*j - '0'));
            }
            exponent += expNegative ? -written : written;
            i = j;
        }
    }
    if (digits <= kMantissaDigits) {
        if (mantissa == 0) {
            *value = negative ? -0.0 : 0.0;
            return i;
        }
        if (mantissa < kExactMantissa && exponent >= -kExactPower && exponent <= kExactPower) {
            const double m = static_cast<double>(mantissa);
            const double magnitude = exponent < 0 ? m / kPowers[-exponent] : m * kPowers[exponent];
            *value = negative ? -magnitude : magnitude;
            return i;
        }
    }
    *value =
        ConvertLongReal(std::string_view(begin, static_cast<std::size_t>(i - begin)), negative);
    return i;
}

// atoi's grammar: blanks, sign, decimal digits, saturated to 32 bits. Returns one past the
// digits, or p itself when there are none (*value is then 0).
inline const char* ScanInt(const char* p, const char* end, int* value) {
    bool negative = false;
    const char* i = p < end && IsDigit(*p) ? p : SkipSign(SkipBlanks(p, end), end, &negative);
    const char* digits = i;
    std::uint64_t gathered = 0;
    i = GatherDigits(i, end, &gathered);
    constexpr long long kMax = std::numeric_limits<int>::max();
    constexpr long long kMin = std::numeric_limits<int>::min();
    // Any value past 32 bits saturates: ten digits of it are enough to tell.
    constexpr std::uint64_t kSaturated = 10000000000u;
    long long magnitude = 0;
    if (i - digits <= kMantissaDigits) {
        magnitude = static_cast<long long>(std::min(gathered, kSaturated));
    } else {
        // Too many digits for the mantissa (leading zeros, or a value far out): again, stopping
        // once it saturates.
        for (const char* d = digits; d < i; ++d) {
            if (magnitude < static_cast<long long>(kSaturated))
                magnitude = magnitude * 10 + (*d - '0');
        }
    }
    *value = static_cast<int>(std::clamp(negative ? -magnitude : magnitude, kMin, kMax));
    return i > digits ? i : p;
}

}  // namespace number_scan
}  // namespace pelmar
