// Numbers to and from text, the way the meter and the operator write them: "." is the
// decimal point whatever the process locale, and every result is defined.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelmar {

// Reads the longest prefix of the form: blanks, sign, digits, ".", fraction, exponent
// (strtod's decimal grammar). No such prefix gives 0; "inf", "nan" and hexadecimal text
// give 0. A value beyond a double saturates to the largest finite value of its sign.
double ReadReal(std::string_view text);

// Reads blanks, sign and decimal digits (atoi's grammar); no digits gives 0, a value
// beyond 32 bits saturates.
int ReadInt(std::string_view text);

// Where a prefix of the form above ends in text (0 when there is none); lets a caller
// tell "12" from "12abc".
std::size_t RealPrefixLength(std::string_view text);

// printf's "%*.*f": fixed point with `decimals` places, padded with blanks to `width`.
std::string FormatFixed(double value, int decimals, int width = 0);

// printf's "%0*u" of a 32-bit value: at least `minDigits` digits.
std::string FormatUnsigned(std::uint32_t value, int minDigits = 0);

// printf's "%0*d": sign, then at least `minDigits` digits.
std::string FormatSigned(int value, int minDigits = 0);

}  // namespace pelmar
