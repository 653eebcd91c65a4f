// Number reading and formatting: the meter's and the operator's texts, under any locale.
#include "device/number_text.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "support/decimal_comma_locale.h"

namespace pelmar {
namespace {

struct RealCase {
    const char* text;
    double value;
};

TEST(ReadReal, TakesTheLongestDecimalPrefix) {
    const double max = std::numeric_limits<double>::max();
    const RealCase cases[] = {
        {"12.5", 12.5},
        {"  -3e2x", -300.0},
        {"+.5", 0.5},
        {"7.", 7.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"2E-1", 0.2},
        {"12,5", 12.0},
        {"", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {"abc", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"0x1A", 0.0},
        {"\t\n 4", 4.0},
        {"1e999", max},
        {"-1e999", -max},
        {"1e-999", 0.0},
        {"5Z", 5.0},
        {"0.000e99999", 0.0},
        {"1e99999999999999999999", max},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadReal(c.text), c.value) << '"' << c.text << '"';
    }
}

// Short decimals take a fast path; it must round exactly as the full conversion does.
TEST(ReadReal, AgreesWithFromCharsOnEveryKindOfDecimal) {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> magnitude(-12.0, 12.0);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::pow(10.0, magnitude(random)) * (i % 3 == 0 ? -1 : 1);
        for (int decimals : {0, 1, 3, 6, 12, 17}) {
            const std::string text = FormatFixed(value, decimals);
            double expected = 0;
            std::from_chars(text.data(), text.data() + text.size(), expected);
            ASSERT_EQ(ReadReal(text), expected) << text;
        }
    }
    EXPECT_EQ(ReadReal("9007199254740993"), 9007199254740992.0);  // past 2^53: ties to even
    EXPECT_EQ(ReadReal("0.1000000000000000055511151231257827"), 0.1);
}

// The C library's own reading is the grammar's definition: strtod in the C locale gives the
// value and the prefix's end, for texts around the bounds of the exact conversion (19 digits,
// 2^53, powers of ten up to 22) and beyond them. A result past a double saturates.
TEST(ReadReal, AgreesWithStrtodAroundTheExactConversionsBounds) {
    std::mt19937_64 random(20261225);
    const auto digits = [&random](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (int i = 0; i < 60000; ++i) {
        std::string text;
        switch (i % 4) {
            case 0:  // a mantissa near 2^53
                text = std::to_string((std::uint64_t{1} << 53) + random() % 64 - 32);
                break;
            case 1:  // up to 24 digits, some leading zeros
                text = std::string(random() % 3, '0') + digits(1 + random() % 24);
                break;
            case 2:  // a short value
                text = digits(1 + random() % 6);
                break;
            default:  // the exponent range of a double and past it
                text = digits(1 + random() % 17) + "e" +
                       std::to_string(static_cast<int>(random() % 700) - 350);
                break;
        }
        if (random() % 2 == 0) text.insert(random() % (text.size() + 1), ".");
        if (random() % 4 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        if (random() % 3 == 0) text.insert(0, random() % 2 == 0 ? "-" : " +");
        if (random() % 3 == 0) text += "x";

        char* end = nullptr;
        double expected = std::strtod(text.c_str(), &end);
        if (std::isinf(expected)) {
            expected = std::copysign(std::numeric_limits<double>::max(), expected);
        }
        const double value = ReadReal(text);
        // By the bits: -0 and 0 differ.
        ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " gave " << value;
        ASSERT_EQ(RealPrefixLength(text), static_cast<std::size_t>(end - text.c_str())) << text;
    }
}

TEST(ReadReal, PrefixLengthTellsTrailingText) {
    EXPECT_EQ(RealPrefixLength("12"), 2u);
    EXPECT_EQ(RealPrefixLength(" 12abc"), 3u);
    EXPECT_EQ(RealPrefixLength("abc"), 0u);
    EXPECT_EQ(RealPrefixLength("1e5"), 3u);
}

TEST(ReadInt, SaturatesAndStopsAtTheFirstNonDigit) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},
        {" -7", -7},
        {"+3", 3},
        {"5Z", 5},
        {"12.9", 12},
        {"", 0},
        {"x1", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(Format, MatchesPrintfInTheCLocale) {
    const double values[] = {0.0, 0.123, 2.5, -5.0, 999.8, 150.0, 0.005, 1.7e308, -0.4};
    const int decimals[] = {0, 1, 2, 6};
    for (double v : values) {
        for (int d : decimals) {
            char expected[512];
            std::snprintf(expected, sizeof expected, "%4.*f", d, v);
            EXPECT_EQ(FormatFixed(v, d, 4), expected) << v << " with " << d;
        }
    }
    EXPECT_EQ(FormatUnsigned(9, 2), "09");
    EXPECT_EQ(FormatUnsigned(123, 2), "123");
    EXPECT_EQ(FormatUnsigned(4294967295u), "4294967295");
    EXPECT_EQ(FormatSigned(-5, 2), "-5");
    EXPECT_EQ(FormatSigned(7, 2), "07");
    EXPECT_EQ(FormatSigned(124, 2), "124");
}

// The Qt application adopts the user's locale; a decimal comma there must change nothing.
TEST(NumberText, IgnoresADecimalCommaLocale) {
    const DecimalCommaLocale locale;
    ASSERT_TRUE(locale.Active()) << kDecimalCommaLocaleMissing;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale should use a decimal comma";
    EXPECT_EQ(ReadReal("12.5"), 12.5);
    EXPECT_EQ(ReadReal("12,5"), 12.0);
    EXPECT_EQ(FormatFixed(399999.9, 6), "399999.900000");
}

}  // namespace
}  // namespace pelmar
