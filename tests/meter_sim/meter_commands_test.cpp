// What the meter makes of each block it is sent: acted on, refused, unknown or malformed,
// and the log line that records it, in the log file.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_log.h"
#include "manual_clock.h"
#include "meter_model.h"
#include "support/command_block_bytes.h"

namespace metersim {
namespace {

// Sends command texts to a MeterModel as whole blocks and checks the verdict that comes back, then
// checks how outcomes are written to the log. This helper turns the block text into unsigned
// bytes, which the fixture's Send passes to HandleBlock. The vocabulary tests look at the verdict
// and note alone, not at the meter's state. The log tests need no meter: they build outcomes by
// hand for FormatLogLine and CommandLog.
std::vector<unsigned char> CommandBlock(const std::string& text) {
    const std::string block = pelmar::CommandBlockBytes(text);
    return std::vector<unsigned char>(block.begin(), block.end());
}

// Gives each test a fresh meter with the default configuration. The clock has to be declared
// before the meter, since members are built in that order and the meter is constructed from the
// clock.
class MeterCommands : public ::testing::Test {
protected:
    CommandOutcome Send(const std::string& text) {
        const auto block = CommandBlock(text);
        return meter.HandleBlock(block.data(), block.size());
    }

    ManualClock clock;
    MeterModel meter{MeterConfig{}, clock};
};

// One meter takes the whole list in order, so a command must be accepted in whatever state the
// earlier ones left behind.
TEST_F(MeterCommands, ActsOnTheWholeVocabulary) {
    for (const char* command : {"2",
                                "l1",
                                "Z",
                                "l0",
                                "a",
                                "d",
                                "e",
                                "V",
                                "P0.216667",
                                "P0.0",
                                "u24,05,17\r",
                                "t12,30,0\r",
                                "t23,59,59\r",
                                "O130",
                                "U1",
                                "R4",
                                "A29999.900000",
                                "B0.000000",
                                "C399999.900000",
                                "D999999.900000",
                                "T120.000000",
                                "S0",
                                "S4"}) {
        const CommandOutcome outcome = Send(command);
        EXPECT_EQ(outcome.verdict, Verdict::Done) << command << ": " << outcome.note;
    }
}

// Many of these sit just past a value accepted above: S4 passes and S5 fails, A29999.9 passes and
// A30000 fails. Others have a missing, extra or trailing part, or are not finite numbers. A known
// letter with a bad argument must come back as Rejected with a reason, not as Unknown.
TEST_F(MeterCommands, RefusesArgumentsItCannotHold) {
    for (const char* command :
         {"S5",        "S",         "S-1",        "S1x",    "O256",      "U999",     "R5",
          "l2x",       "A30000",    "C-5",        "C1,5",   "Tinf",      "Pnan",     "P-1",
          "u24,13,01", "u23,02,29", "u124,01,01", "u24,05", "t24,00,00", "t12,60,0", "t12,30",
          "d1",        "V ",        "2x",         "Zz"}) {
        const CommandOutcome outcome = Send(command);
        EXPECT_EQ(outcome.verdict, Verdict::Rejected) << command;
        EXPECT_FALSE(outcome.note.empty()) << command;
    }
}

TEST_F(MeterCommands, NamesUnknownCommands) {
    // Letters are case-sensitive, so "s1" is unknown although "S1" is a command. The empty text is
    // unknown rather than malformed, because its block is well formed.
    for (const char* command : {"X", "W5", "x", "", "s1", "\x80"}) {
        EXPECT_EQ(Send(command).verdict, Verdict::Unknown) << command;
    }
}

TEST_F(MeterCommands, RefusesBlocksThatAreNotCommands) {
    std::vector<unsigned char> garbage(kBlockSize, 0xA5);
    EXPECT_EQ(meter.HandleBlock(garbage.data(), garbage.size()).verdict, Verdict::Malformed);
    auto noReturn = CommandBlock("S1");
    // Index 14 holds the carriage return: the prefix fills 0 to 11 and "S1" takes 12 and 13.
    noReturn[14] = 0;
    EXPECT_EQ(meter.HandleBlock(noReturn.data(), noReturn.size()).verdict, Verdict::Malformed);
    EXPECT_EQ(meter.HandleBlock(garbage.data(), 0).verdict, Verdict::Malformed);
}

TEST_F(MeterCommands, KeepsTheLogWithinItsCapacity) {
    // V adds one entry to the meter's log, so this loop fills it exactly. The next V is refused
    // until e empties the log.
    for (int i = 0; i < MeterModel::kLogCapacity; ++i) ASSERT_EQ(Send("V").verdict, Verdict::Done);
    EXPECT_EQ(Send("V").verdict, Verdict::Rejected);
    EXPECT_EQ(Send("e").verdict, Verdict::Done);
    EXPECT_EQ(Send("V").verdict, Verdict::Done);
}

TEST(CommandLogLine, RecordsTimeVerdictTextAndReason) {
    struct Case {
        CommandOutcome outcome;
        double seconds;
        const char* line;
    };
    // Times are rounded to three decimals, 12.3456 becoming 12.346, and the parentheses appear
    // only when there is a reason to put in them.
    const Case cases[] = {
        {{Verdict::Done, "S1", ""}, 12.3456, "12.346 ok \"S1\""},
        {{Verdict::Rejected, "R9", "log interval must be 0 to 4"},
         0,
         "0.000 rejected \"R9\" (log interval must be 0 to 4)"},
        {{Verdict::Unknown, "X", "unknown command"}, 1, "1.000 unknown \"X\" (unknown command)"},
        {{Verdict::Malformed, "\\xA5\\xA5...", "no COMMANDLINE: prefix"},
         2.5,
         "2.500 malformed \"\\xA5\\xA5...\" (no COMMANDLINE: prefix)"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatLogLine(c.seconds, c.outcome), c.line);
}

// Each line reaches the file as it is recorded, after what an earlier run left there; no
// path keeps no file, and a file that cannot be made is refused.
TEST(CommandLog, AppendsEachLineToItsFileAtOnce) {
    const std::string path = ::testing::TempDir() + "meter_sim_command_log.txt";
    // The temporary stream closes at the end of this statement, so the earlier line is in the file
    // before the log opens it.
    std::ofstream(path) << "earlier run\n";
    CommandLog log;
    ASSERT_TRUE(log.Open(path));
    log.Record(1, {Verdict::Done, "S1", ""});
    log.Record(2.5, {Verdict::Rejected, "R9", "log interval must be 0 to 4"});
    // The log is still open here, so lines it held back in a buffer would be missing from what is
    // read.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::remove(path.c_str());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"earlier run", "1.000 ok \"S1\"",
                                        "2.500 rejected \"R9\" (log interval must be 0 to 4)"}));

    EXPECT_TRUE(CommandLog().Open(""));
    // The parent folder does not exist, so opening the file must fail.
    EXPECT_FALSE(CommandLog().Open(::testing::TempDir() + "no such folder/log.txt"));
}

}  // namespace
}  // namespace metersim
