// The command line: every option reaches the meter it describes, every bad value is refused
// with a message naming the option.
#include "sim_options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace metersim {
namespace {

// The list holds arguments alone, with no program name before them: a single element is already
// the mount point. Taking a vector by value lets each test pass a braced list.
ParsedOptions Parse(std::vector<std::string> args) {
    return ParseOptions(args);
}

TEST(SimOptions, DefaultsDescribeAQuietKind3Meter) {
    const ParsedOptions parsed = Parse({"/mnt/meter"});
    // A failed parse ends the test here and prints its message, so the defaults below are not
    // compared against a half-filled result.
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const MeterConfig& c = parsed.options.config;
    EXPECT_EQ(parsed.options.mountPoint, "/mnt/meter");
    EXPECT_EQ(parsed.options.logPath, "");
    EXPECT_EQ(c.kind, 3);
    EXPECT_EQ(c.serial, 1234);
    EXPECT_EQ(c.firmware, "2.05");
    // The year is held without its century, in line with the YY-MM-DD form of --made, which
    // refuses "2009-12-22".
    EXPECT_EQ(c.madeYear, 9);
    EXPECT_EQ(c.madeMonth, 12);
    EXPECT_EQ(c.madeDay, 22);
    // About 0.12 µSv/h from the background.
    EXPECT_NEAR(c.backgroundCps * c.gammaCoef, 0.12, 1e-9);
    EXPECT_EQ(c.sourceCps, 0);
}

// The options that end up in the status record are checked there, through the panel's
// parser; these are the ones the record does not show.
TEST(SimOptions, SetsTheRadiationTheSeedAndTheLog) {
    // 4294967295 is the largest 32-bit unsigned value, and one more is refused in the table below.
    // The mount point stands last here and first in other tests, so its place among the options is
    // free.
    const ParsedOptions parsed = Parse({"--background", "12.5", "--source", "40:30", "--seed",
                                        "4294967295", "--log", "/tmp/x.log", "mnt"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const MeterConfig& c = parsed.options.config;
    EXPECT_EQ(c.backgroundCps, 12.5);
    // "40:30" splits at the colon: the rate of 40 comes first, then the 30 seconds before the
    // source appears.
    EXPECT_EQ(c.sourceCps, 40);
    EXPECT_EQ(c.sourceAfterSeconds, 30);
    EXPECT_EQ(c.seed, 4294967295u);
    EXPECT_EQ(parsed.options.logPath, "/tmp/x.log");
    EXPECT_EQ(parsed.options.mountPoint, "mnt");
}

TEST(SimOptions, AsksForNoFaultUnlessToldAndForEachOneItIsTold) {
    const FaultConfig none = Parse({"m"}).options.faults;
    // One sum covers the six trigger numbers, since non-negative counts add up to zero only when
    // each is zero. The short read's byte count and the stall's length are not part of it.
    EXPECT_EQ(none.failReadAt + none.failWriteAt + none.emptyReadAt + none.shortReadAt +
                  none.stallReadAt + none.vanishAfterPolls,
              0u);
    // The triggers run from 4 to 9 without a repeat, so a value stored in the wrong field shows
    // up. --fail-write=5 also covers the form with an equals sign.
    const ParsedOptions parsed =
        Parse({"m", "--fail-read", "4", "--fail-write=5", "--empty-read", "6", "--short-read",
               "7:100", "--stall", "8:2.5", "--vanish-after", "9"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const FaultConfig& f = parsed.options.faults;
    EXPECT_EQ(f.failReadAt, 4u);
    EXPECT_EQ(f.failWriteAt, 5u);
    EXPECT_EQ(f.emptyReadAt, 6u);
    EXPECT_EQ(f.shortReadAt, 7u);
    EXPECT_EQ(f.shortReadBytes, 100u);
    EXPECT_EQ(f.stallReadAt, 8u);
    EXPECT_EQ(f.stallSeconds, 2.5);
    EXPECT_EQ(f.vanishAfterPolls, 9u);
}

TEST(SimOptions, RefusesBadValuesNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* named;  // what the message must mention
    };
    // Several rows sit just past a limit: serial 2147483648 is 2^31, seed 4294967296 is 2^32, and
    // 256 no longer fits a byte. A short read is refused at 0 bytes and at 512, a whole block.
    // 23-02-29 has the right form but names a day that 2023 lacks. The firmware literal is split
    // in two because a hex escape takes every hex digit after it, and would swallow the "2". The
    // last two rows give no mount point and one too many.
    const Case cases[] = {
        {{"m", "--kind", "8"}, "--kind"},
        {{"m", "--kind", "-1"}, "--kind"},
        {{"m", "--serial", "2147483648"}, "--serial"},
        {{"m", "--firmware", ""}, "--firmware"},
        {{"m", "--firmware", "2,05"}, "--firmware"},
        {{"m", "--firmware",
          "\xd0\x92"
          "2"},
         "--firmware"},
        {{"m", "--firmware", "12345678901234567"}, "--firmware"},
        {{"m", "--made", "23-02-29"}, "--made"},
        {{"m", "--made", "2009-12-22"}, "--made"},
        {{"m", "--made", "09/12/22"}, "--made"},
        {{"m", "--coef-gamma", "abc"}, "--coef-gamma"},
        {{"m", "--coef-gamma", "nan"}, "--coef-gamma"},
        {{"m", "--coef-alpha", "-0.1"}, "--coef-alpha"},
        {{"m", "--corr-exp", "1e9"}, "--corr-exp"},
        {{"m", "--background", "0,2"}, "--background"},
        {{"m", "--source", "40"}, "--source"},
        {{"m", "--source", "40:"}, "--source"},
        {{"m", "--source", "x:30"}, "--source"},
        {{"m", "--pc-link", "256"}, "--pc-link"},
        {{"m", "--seed", "4294967296"}, "--seed"},
        {{"m", "--mode", "5"}, "--mode"},
        {{"m", "--log="}, "--log"},
        {{"m", "--mode"}, "--mode"},
        {{"m", "--fail-read", "0"}, "--fail-read"},
        {{"m", "--fail-write", "x"}, "--fail-write"},
        {{"m", "--empty-read", "-1"}, "--empty-read"},
        {{"m", "--short-read", "3"}, "--short-read"},
        {{"m", "--short-read", "3:512"}, "--short-read"},
        {{"m", "--short-read", "3:0"}, "--short-read"},
        {{"m", "--short-read", "0:10"}, "--short-read"},
        {{"m", "--short-read", "3:1.5"}, "--short-read"},
        {{"m", "--stall", "3"}, "--stall"},
        {{"m", "--stall", "3:0"}, "--stall"},
        {{"m", "--stall", "3:3601"}, "--stall"},
        {{"m", "--vanish-after", "0"}, "--vanish-after"},
        {{"m", "--colour", "red"}, "--colour"},
        {{"m", "-x"}, "-x"},
        {{}, "mount point"},
        {{"a", "b"}, "mount point"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = ParseOptions(c.args);
        EXPECT_FALSE(parsed.ok) << c.named;
        // The text is searched for as a substring, so the rest of the wording can change freely.
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
        // The message must stay on one line, even when it quotes the bad value.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    }
}

TEST(SimOptions, HelpNeedsNoMountPointAndListsEveryOption) {
    const ParsedOptions parsed = Parse({"--help"});
    // The same absence of a mount point is an error in the table above; asking for help lifts that
    // demand.
    ASSERT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.options.help);
    const std::string help = HelpText();
    // This list is kept by hand: a new option goes unchecked until it is added here. --version is
    // looked for in the next test.
    for (const char* option :
         {"--kind",       "--serial",      "--firmware",   "--made",       "--coef-alpha",
          "--coef-beta",  "--coef-gamma",  "--corr-exp",   "--corr-gain",  "--corr-start",
          "--background", "--source",      "--pc-link",    "--seed",       "--mode",
          "--log",        "--fail-read",   "--fail-write", "--empty-read", "--short-read",
          "--stall",      "--vanish-after"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(SimOptions, VersionNeedsNoMountPointAndNamesTheProgram) {
    const ParsedOptions parsed = Parse({"--version"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.options.version);
    // The two requests stay apart, so a caller can test either flag without the other interfering.
    EXPECT_FALSE(parsed.options.help);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(VersionText().rfind("meter-sim ", 0), 0u) << VersionText();
    EXPECT_NE(HelpText().find("--version"), std::string::npos);
}

TEST(SimOptions, DoubleDashEndsOptions) {
    // Without the "--" before it, "--kind" would be read as an option lacking its value. After it,
    // even a name that begins with dashes is taken as the mount point.
    const ParsedOptions parsed = Parse({"--", "--kind"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.mountPoint, "--kind");
}

}  // namespace
}  // namespace metersim
