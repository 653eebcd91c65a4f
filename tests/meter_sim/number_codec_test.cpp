// The meter's strict number reading and its locale-free record formatting.
#include "number_codec.h"

#include <clocale>
#include <optional>

#include <gtest/gtest.h>

#include "support/decimal_comma_locale.h"

namespace metersim {
namespace {

// Checks the meter's number parsing and formatting through tables of text and expected result. The
// parsers must use up the whole text and return no value for anything malformed or out of range,
// and the formatter must give plain fixed-point text with a decimal point under any locale.
TEST(ParseUnsigned, TakesOnlyBoundedDigits) {
    struct Case {
        const char* text;
        std::uint32_t max;
        std::optional<std::uint32_t> value;
    };
    // The limit itself is accepted. 4294967296 is one more than 32 bits hold, and the twenty nines
    // exceed 64 bits too, so an accumulator that wrapped round would be caught.
    const Case cases[] = {
        {"0", 4, 0u},
        {"4", 4, 4u},
        {"5", 4, std::nullopt},
        {"007", 9, 7u},
        {"", 9, std::nullopt},
        {"-1", 9, std::nullopt},
        {"+1", 9, std::nullopt},
        {" 1", 9, std::nullopt},
        {"1 ", 9, std::nullopt},
        {"1.0", 9, std::nullopt},
        {"4294967295", UINT32_MAX, 4294967295u},
        {"4294967296", UINT32_MAX, std::nullopt},
        {"99999999999999999999", UINT32_MAX, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseUnsigned(c.text, c.max), c.value) << '"' << c.text << '"';
    }
}

TEST(ParseReal, TakesWholeFiniteNumbersInRange) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Exponents are accepted but hexadecimal is not. Negative zero passes a lower limit of 0
    // because it compares equal to zero.
    const Case cases[] = {
        {"12.500000", 12.5},   {"0.0", 0.0},           {"1e2", 100.0},
        {"-0.0", 0.0},         {"1000", std::nullopt},  // above the range of the table's 999.5
        {"-1", std::nullopt},  {"", std::nullopt},     {"12,5", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt},  {"1e999", std::nullopt},
        {"+1", std::nullopt},  {" 1", std::nullopt},   {"1x", std::nullopt},
        {".", std::nullopt},   {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseReal(c.text, 0, 999.5), c.value) << '"' << c.text << '"';
    }
}

TEST(ParseTriple, SplitsThreeShortFields) {
    using T = std::array<int, 3>;
    struct Case {
        const char* text;
        std::optional<T> value;
    };
    // Each field takes one to three digits, so 100 passes and 1000 does not. Only the shape is
    // checked: whether the numbers form a real date is not decided here.
    const Case cases[] = {
        {"24,05,17", T{24, 5, 17}}, {"1,2,3", T{1, 2, 3}},       {"100,1,1", T{100, 1, 1}},
        {"24,05", std::nullopt},    {"24,05,17,", std::nullopt}, {"24,,17", std::nullopt},
        {"24,05,1x", std::nullopt}, {"1000,1,1", std::nullopt},  {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseTriple(c.text, ','), c.value) << '"' << c.text << '"';
    }
}

TEST(FormatReal, WritesFixedPointWithoutTrailingZeros) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // At least one decimal remains, even when none are asked for. A negative value that rounds to
    // zero loses its sign: -0.0001 with two decimals gives 0.0.
    const Case cases[] = {
        {0.3, 6, "0.3"},     {1000, 6, "1000.0"},
        {0.126, 3, "0.126"}, {0.1264, 3, "0.126"},
        {123.0, 0, "123.0"}, {-0.0, 2, "0.0"},
        {-0.0001, 2, "0.0"}, {-2.5, 1, "-2.5"},
        {1e-7, 6, "0.0"},    {1e15, 1, "1000000000000000.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatReal(c.value, c.decimals), c.text) << c.value;
    }
}

TEST(FormatReal, IgnoresADecimalCommaLocale) {
    std::string text;
    std::optional<double> parsed;
    {
        // Both directions run inside this scope, where a locale-dependent routine would write 12,5
        // or stop reading at the point.
        const pelmar::DecimalCommaLocale locale;
        ASSERT_TRUE(locale.Active()) << pelmar::kDecimalCommaLocaleMissing;
        text = FormatReal(12.5, 3);
        parsed = ParseReal("12.5", 0, 100);
    }
    EXPECT_EQ(text, "12.5");
    EXPECT_EQ(parsed, 12.5);
}

TEST(FormatTwoDigits, PadsToTwoDigits) {
    EXPECT_EQ(FormatTwoDigits(5), "05");
    EXPECT_EQ(FormatTwoDigits(0), "00");
    EXPECT_EQ(FormatTwoDigits(24), "24");
    // Two digits is a minimum width, so longer numbers are not cut.
    EXPECT_EQ(FormatTwoDigits(123), "123");
}

}  // namespace
}  // namespace metersim
