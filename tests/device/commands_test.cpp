// Command texts: every command of the vocabulary, under the C locale and a decimal-comma one.
#include "device/commands.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/modes.h"
#include "link/command_block.h"
#include "link/drive_channel.h"
#include "support/command_block_bytes.h"
#include "support/decimal_comma_locale.h"

namespace pelmar {
namespace {

struct CommandCase {
    const char* what;
    std::string text;
    const char* expected;
};

// Built inside the locale under test, so every number is formatted there.
std::vector<CommandCase> EveryCommand() {
    return {
        {"poll", cmd::kPoll, "2"},
        {"link on", cmd::LinkOn(), "l1"},
        {"first exit command", cmd::ExitFirst(), "Z"},
        {"link off", cmd::LinkOff(), "l0"},
        {"last exit command", cmd::ExitLast(), "a"},
        {"reset dose", cmd::ResetDose(), "d"},
        {"clear log", cmd::ClearLog(), "e"},
        {"write log", cmd::WriteLog(), "V"},
        {"background", cmd::Background(2.5), "P2.500000"},
        {"background rounds to six places", cmd::Background(0.1234567), "P0.123457"},
        {"background zero", cmd::BackgroundZero(), "P0.0"},
        {"date", cmd::Date(24, 5, 17), "u24,05,17\r"},
        {"date in 2100", cmd::Date(100, 1, 1), "u100,01,01\r"},
        {"date with day 0", cmd::Date(9, 4, 0), "u09,04,00\r"},
        {"time, seconds fixed", cmd::Time(7, 5), "t07,05,0\r"},
        {"time with seconds", cmd::Time(23, 59, 59), "t23,59,59\r"},
        {"time at midnight", cmd::Time(0, 0, 0), "t00,00,00\r"},
        {"sound", cmd::Sound(130), "O130"},
        {"sound of a negative int", cmd::Sound(-1), "O4294967295"},
        {"backlight", cmd::Backlight(1), "U1"},
        {"log interval", cmd::LogInterval(4), "R4"},
        {"mode", cmd::Mode(MODE_BETA), "S4"},
        {"mode search", cmd::Mode(MODE_SEARCH), "S0"},
        {"alpha threshold", cmd::AlphaThreshold(29999.9), "A29999.900000"},
        {"beta threshold", cmd::BetaThreshold(0.5), "B0.500000"},
        {"gamma threshold", cmd::GammaThreshold(399999.9), "C399999.900000"},
        {"dose threshold", cmd::DoseThreshold(500000), "D500000.000000"},
        {"search threshold", cmd::SearchThreshold(12.3456789), "T12.345679"},
        {"tiny threshold", cmd::SearchThreshold(1e-7), "T0.000000"},
    };
}

void ExpectEveryCommand(const char* locale) {
    for (const auto& c : EveryCommand()) {
        EXPECT_EQ(c.text, c.expected) << c.what << " under " << locale;
    }
}

TEST(CommandText, EveryCommandInTheCLocale) {
    ExpectEveryCommand("C");
}

// The Qt application adopts the user's locale; a decimal comma there must not reach the
// meter, which reads only ".".
TEST(CommandText, EveryCommandUnderADecimalCommaLocale) {
    const DecimalCommaLocale locale;
    ASSERT_TRUE(locale.Active()) << kDecimalCommaLocaleMissing;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%f", 2.5);
    EXPECT_STREQ(probe, "2,500000") << "the locale should use a decimal comma";
    ExpectEveryCommand(kDecimalCommaLocale);
}

// Each command as the meter's disk receives it: header, text, "\r", zero bytes to 512. The
// date and time commands carry a "\r" of their own and so end in two.
TEST(CommandBlock, EveryCommandFillsOneBlock) {
    for (const auto& c : EveryCommand()) {
        unsigned char block[kBlockSize];
        std::fill(std::begin(block), std::end(block), 0xAA);
        ComposeCommandBlock(block, c.text.c_str());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), kBlockSize),
                  CommandBlockBytes(c.expected))
            << c.what;
    }
    unsigned char block[kBlockSize];
    ComposeCommandBlock(block, cmd::Date(24, 5, 17).c_str());
    EXPECT_STREQ(reinterpret_cast<const char*>(block), "COMMANDLINE:u24,05,17\r\r");
}

TEST(CommandText, ThresholdCommandFollowsTheMode) {
    const struct {
        int mode;
        const char* expected;
    } cases[] = {
        {MODE_SEARCH, "T1.500000"},
        {MODE_GAMMA, "C1.500000"},
        {MODE_DOSE, "D1.500000"},
        {MODE_ALPHA, "A1.500000"},
        {MODE_BETA, "B1.500000"},
        {7, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cmd::Threshold(c.mode, 1.5), c.expected) << "mode " << c.mode;
    }
}

}  // namespace
}  // namespace pelmar
