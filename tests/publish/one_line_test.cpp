// What a library or a broker says becomes one line of a diagnostics log, whatever it holds.
#include "publish/one_line.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmar::publish {
namespace {

// Runs OneLine over a table of texts, comparing each result with the line expected, then cuts one
// long text separately. Each row becomes a test named from its first field, so those names must be
// unique and hold no spaces. The rows fix that a break between texts turns into "; " and absorbs a
// full stop before it, while breaks at either end vanish.
struct Case {
    const char* name;
    const char* text;
    const char* line;
};

class OneLineOf : public ::testing::TestWithParam<Case> {};

TEST_P(OneLineOf, KeepsTheWordsOnOneLine) {
    EXPECT_EQ(OneLine(GetParam().text), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneLineOf,
    ::testing::Values(Case{"plain", "Connection refused", "Connection refused"},
                      Case{"openssl_lines",
                           "OpenSSL Error[0]: certificate verify failed\nError: Protocol error",
                           "OpenSSL Error[0]: certificate verify failed; Error: Protocol error"},
                      Case{"full_stop_before_break", "first.\r\nsecond.", "first; second."},
                      Case{"trailing_break", "refused\n\n", "refused"},
                      Case{"leading_break", "\nrefused", "refused"},
                      Case{"tabs_and_escape", "a\t\tb\x1b[31mc", "a b [31mc"},
                      Case{"spaces_run", "a   b", "a b"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(OneLine, ALongTextIsCutOnACharactersBoundary) {
    // One byte followed by two-byte letters puts the character boundaries at odd offsets, so a cut
    // at an even byte count would split a letter.
    std::string text = "a";
    while (text.size() < 2 * kOneLineMax) text += "ж";  // two bytes each, from an odd start
    const std::string line = OneLine(text);
    ASSERT_LE(line.size(), kOneLineMax + std::string("…").size());
    EXPECT_EQ(line.substr(line.size() - std::string("…").size()), "…");
    // The ellipsis is three bytes in UTF-8, so the two bytes starting five from the end are the
    // last letter kept.
    EXPECT_EQ(line.substr(line.size() - 5, 2), "ж") << "the cut left half a character";
}

}  // namespace
}  // namespace pelmar::publish
