// The option grammar over a table of its own: switches, values in both spellings, options
// offered on one platform only, and the help lines the rows give.
#include "app/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmar {
namespace {

// Runs the option parser and the help printer over one small table whose rows write into a
// three-field struct. Each case pairs a platform with an argument list and goes through
// ParseOptions; the outcome is compared field by field, or by its problem text alone when the line
// is refused. The same rows then go to OptionsHelp for both platforms and for the tab layout. The
// table is constant and each parse returns its own fields, so no case depends on another.
struct Fields {
    bool quiet = false;
    std::string record;
    std::string publish;
};

const std::vector<OptionRow<Fields>>& Rows() {
    // A row with a null value name is a switch and points at a bool; a row with a value name
    // points at a string. The last row fills the same bool as the first but is matched by its
    // literal "/q", on Windows only, and has no help text.
    static const std::vector<OptionRow<Fields>> rows = {
        {"quiet", 'q', nullptr, "Say nothing.", kOnEvery, &Fields::quiet},
        {"record", 'r', "FILE", "Record to FILE.", kOnEvery, nullptr, &Fields::record},
        {"publish", 0, "URL", "Publish to URL.", kOnLinux, nullptr, &Fields::publish},
        {"quiet", 0, nullptr, nullptr, kOnWindows, &Fields::quiet, nullptr, "/q"},
    };
    return rows;
}

// The expected fields and positional arguments count only when problem is empty; in refused cases
// they are mere placeholders.
struct Case {
    const char* name;
    unsigned platform;
    std::vector<std::string> args;
    bool quiet;
    const char* record;
    const char* publish;
    std::vector<std::string> positional;
    const char* problem;  // empty: none
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// object's raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class OptionGrammar : public testing::TestWithParam<Case> {};

TEST_P(OptionGrammar, ReadsEachArgument) {
    const Case& c = GetParam();
    const ParsedLine<Fields> line = ParseOptions(c.args, Rows(), c.platform);
    EXPECT_EQ(line.problem, c.problem);
    // A refused line is judged by its message only, so these tests promise nothing about fields
    // filled before the error was met.
    if (!line.problem.empty()) return;
    EXPECT_EQ(line.fields.quiet, c.quiet);
    EXPECT_EQ(line.fields.record, c.record);
    EXPECT_EQ(line.fields.publish, c.publish);
    EXPECT_EQ(line.positional, c.positional);
}

const std::vector<std::string> kNone;

// Some cases fix choices that are easy to break: "--record=a=b" splits at the first equals sign
// and keeps "a=b"; "-record" with one dash still matches the long name and takes "-q" as its
// value, so quiet stays false; after the first "--" even a second "--" is positional. The case
// name becomes part of the test name, so it must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    EachLine, OptionGrammar,
    testing::Values(
        Case{"Nothing", kOnLinux, {}, false, "", "", kNone, ""},
        Case{"Switch", kOnLinux, {"--quiet"}, true, "", "", kNone, ""},
        Case{"SwitchByLetter", kOnLinux, {"-q"}, true, "", "", kNone, ""},
        Case{"ValueNext", kOnLinux, {"--record", "a.csv"}, false, "a.csv", "", kNone, ""},
        Case{"ValueAfterEquals", kOnLinux, {"--record=a=b"}, false, "a=b", "", kNone, ""},
        Case{"ValueByLetter", kOnWindows, {"-r", "C:\\r"}, false, "C:\\r", "", kNone, ""},
        Case{"ValueLooksLikeAnOption", kOnLinux, {"-record", "-q"}, false, "-q", "", kNone, ""},
        Case{"EmptyValue",
             kOnLinux,
             {"--record="},
             false,
             "",
             "",
             kNone,
             "the option '--record' needs a value, FILE."},
        Case{"EmptyNextValue",
             kOnLinux,
             {"--record", ""},
             false,
             "",
             "",
             kNone,
             "the option '--record' needs a value, FILE."},
        Case{"LaterValueWins", kOnLinux, {"-r", "a", "-r", "b"}, false, "b", "", kNone, ""},
        Case{"OnItsPlatform", kOnLinux, {"--publish", "u"}, false, "", "u", kNone, ""},
        Case{"Literal", kOnWindows, {"/q", "x"}, true, "", "", {"x"}, ""},
        Case{"LiteralElsewhere", kOnLinux, {"/q"}, false, "", "", {"/q"}, ""},
        Case{"Positional", kOnLinux, {"a", "-q", "b"}, true, "", "", {"a", "b"}, ""},
        Case{"DashDash", kOnLinux, {"--", "-q", "--"}, false, "", "", {"-q", "--"}, ""},
        Case{"ValueMissing",
             kOnLinux,
             {"-q", "--record"},
             false,
             "",
             "",
             kNone,
             "the option '--record' needs a value, FILE."},
        Case{"SwitchGivenAValue",
             kOnLinux,
             {"--quiet=1"},
             false,
             "",
             "",
             kNone,
             "the option '--quiet' takes no value."},
        Case{"Unknown", kOnLinux, {"--loud"}, false, "", "", kNone, "unknown option '--loud'."},
        Case{"UnknownLetter", kOnLinux, {"-x=1"}, false, "", "", kNone, "unknown option '-x=1'."},
        Case{"NoName", kOnLinux, {"--=q"}, false, "", "", kNone, "unknown option '--=q'."},
        Case{"NotOnThisPlatform",
             kOnWindows,
             {"--publish=u"},
             false,
             "",
             "",
             kNone,
             "the option '--publish' is not offered on Windows."},
        Case{"LiteralRowNotByName", kOnWindows, {"--quiet"}, true, "", "", kNone, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// Each row offered on the platform is one help line, the help texts in one column; a row
// without a help line, or not offered there, is left out.
TEST(OptionHelp, ListsTheRowsOfferedThere) {
    // The longest left part, "-r, --record FILE", sets the column, with two blanks after it. A row
    // without a letter gets four blanks where "-q, " would stand, which keeps the long names
    // aligned.
    EXPECT_EQ(OptionsHelp(Rows(), kOnLinux),
              "  -q, --quiet        Say nothing.\n"
              "  -r, --record FILE  Record to FILE.\n"
              "      --publish URL  Publish to URL.\n");
    // The "/q" row is offered here but has no help text, so it adds no line.
    EXPECT_EQ(OptionsHelp(Rows(), kOnWindows),
              "  -q, --quiet        Say nothing.\n"
              "  -r, --record FILE  Record to FILE.\n");
    // The tab layout drops the indent and the padding, including the blanks for a missing letter;
    // one tab parts option from text.
    EXPECT_EQ(OptionsHelp(Rows(), kOnLinux, HelpLayout::kTabs),
              "-q, --quiet\tSay nothing.\n"
              "-r, --record FILE\tRecord to FILE.\n"
              "--publish URL\tPublish to URL.\n");
}

}  // namespace
}  // namespace pelmar
