// The status-record parser: which bytes become which member, and where the cursor ends.
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/number_text.h"
#include "link/drive_channel.h"
#include "link/status_record.h"
#include "support/channel_rig.h"
#include "support/status_fields.h"
#include "support/test_data.h"

namespace pelmar {
namespace {

using namespace std::string_literals;

// The bytes start as zeros, and zero is no key, so whatever follows the placed text adds nothing
// to a parse. Wrapping the array in a struct lets it be returned by value and kept in a vector.
struct Block {
    unsigned char bytes[kBlockSize] = {};
};

// A zero block with `text` placed at `at`; what would pass the block's end is cut.
Block MakeBlock(const std::string& text, std::size_t at = 0) {
    Block block;
    // `at` may be at most kBlockSize, as the unsigned difference would wrap beyond that. At 512
    // the count is 0 and nothing is copied; at 511 only the first byte of the text fits.
    const std::size_t count = std::min(text.size(), kBlockSize - at);
    std::memcpy(block.bytes + at, text.data(), count);
    return block;
}

// Checks every member: those named in `changed` hold the given text, all others still hold
// the markers they started with.
void ExpectOnlyChanged(const DeviceState& state, const std::map<std::string, std::string>& changed,
                       const std::string& what) {
    // A second state with the same markers supplies the expected text of every member not in
    // `changed`, so FillWithMarkers has to give the same values each time.
    DeviceState untouched;
    FillWithMarkers(untouched);
    for (const StatusField& field : StatusFields()) {
        // The lookup goes by the names in StatusFields, so the keys of `changed` must be spelled
        // exactly as they are there.
        auto it = changed.find(field.member);
        const std::string expected = it != changed.end() ? it->second : FieldText(untouched, field);
        EXPECT_EQ(FieldText(state, field), expected) << what << ": " << field.member;
    }
}

// One record text, the offset where it is placed in the block, and the members it should change,
// given as text.
struct ParseCase {
    const char* what;
    std::string text;
    std::size_t at;
    std::map<std::string, std::string> changed;
};

TEST(ParseStatusBlock, StoresEachKeysValueAndLeavesOtherMembersAlone) {
    // "t12,30," at 505 fills bytes 505 to 511, so the third value would start at 512 and reads as
    // 0. In "c12,5,M3," the value is "12"; "5" and "," are no keys and are passed one byte at a
    // time until M. Texts with a zero byte need the s suffix, or they would end there, and "c4\0"
    // is split from "2,h1," because "\02" would be read as a single octal escape.
    const ParseCase cases[] = {
        {"a missing key keeps its value", "c7.5,", 0, {{"m_dCountRate", "7.5"}}},
        {"a repeated key: the later value wins", "S1,S3,", 0, {{"m_nMode", "3"}}},
        {"an empty value stores 0 or an empty text",
         "A,M,Y,",
         0,
         {{"m_dAlphaThr", "0"}, {"m_nSerial", "0"}, {"m_strFirmware", ""}}},
        {"an integer key in the last byte stores 0", "M", 511, {{"m_nSerial", "0"}}},
        {"the text key in the last byte stores an empty text", "Y", 511, {{"m_strFirmware", ""}}},
        {"a triple whose third value starts past the end",
         "t12,30,",
         505,
         {{"m_nHour", "12"}, {"m_nMinute", "30"}, {"m_nSecond", "0"}}},
        {"a triple whose second value runs into the end",
         "u24,5",
         507,
         {{"m_nYear", "24"}, {"m_nMonth", "5"}, {"m_nDay", "0"}}},
        {"a triple key in the last byte",
         "v",
         511,
         {{"m_nMadeYear", "0"}, {"m_nMadeMonth", "0"}, {"m_nMadeDay", "0"}}},
        {"Z ends the record", "A1,ZB2,M3,", 0, {{"m_dAlphaThr", "1"}}},
        {"z ends the record", "A1,zB2,", 0, {{"m_dAlphaThr", "1"}}},
        {"Z inside a value is part of it", "S5Z,M7,", 0, {{"m_nMode", "5"}, {"m_nSerial", "7"}}},
        {"a decimal comma cuts the value; the fraction is stepped over",
         "c12,5,M3,",
         0,
         {{"m_dCountRate", "12"}, {"m_nSerial", "3"}}},
        {"leading blanks are skipped, trailing text ignored",
         "c \t 2.5,M  42abc,",
         0,
         {{"m_dCountRate", "2.5"}, {"m_nSerial", "42"}}},
        {"without an end key the last value ends at the block's end",
         "M77",
         509,
         {{"m_nSerial", "77"}}},
        {"letters, punctuation and high bytes that are no keys are stepped over",
         "P1,Q2,T3,U4,V5,W6,X7,r8,w9,x1,[2,\\3,]4,^5,_6,`7,\r\n\xC0\xFF 9;",
         0,
         {}},
        {"a key among a non-key's bytes starts an entry", "P1a2,", 0, {{"m_dAccumTime", "2"}}},
        {"a zero byte ends the text value before its comma",
         "Y1.07\0xx,M5,"s,
         0,
         {{"m_strFirmware", "1.07"}, {"m_nSerial", "5"}}},
        {"a zero byte ends a number before its comma",
         "c4\0"
         "2,h1,"s,
         0,
         {{"m_dCountRate", "4"}, {"m_nStatusBits", "1"}}},
        {"sign and exponent belong to the number",
         "c1.5e2,d-0.25,",
         0,
         {{"m_dCountRate", "150"}, {"m_dDoseRate", "-0.25"}}},
        {"inf, nan and hexadecimal read as 0; a huge integer saturates",
         "cinf,dnan,A0x1A,M99999999999,",
         0,
         {{"m_dCountRate", "0"},
          {"m_dDoseRate", "0"},
          {"m_dAlphaThr", "0"},
          {"m_nSerial", "2147483647"}}},
        {"the firmware text keeps its single-byte letters",
         "Y\xC2\xE5\xF0 2.1,",
         0,
         {{"m_strFirmware", "\xC2\xE5\xF0 2.1"}}},
    };
    for (const ParseCase& c : cases) {
        const Block block = MakeBlock(c.text, c.at);
        DeviceState state;
        // Without the markers, a member the parse wrongly set to 0 could look untouched.
        FillWithMarkers(state);
        ParseStatusBlock(block.bytes, state);
        ExpectOnlyChanged(state, c.changed, c.what);
    }
}

// A record longer than the block would be cut by MakeBlock, and the keys lost that way would show
// here as members still holding their markers.
TEST(ParseStatusBlock, EveryKeyOfAMetersRecordLandsInItsMember) {
    const std::string record = ReadTestData("link/meter_record.txt");
    ASSERT_FALSE(record.empty());
    const Block block = MakeBlock(record);
    DeviceState state;
    FillWithMarkers(state);
    ParseStatusBlock(block.bytes, state);
    ExpectOnlyChanged(
        state,
        {
            {"m_dAlphaThr", "1.5"},     {"m_dBetaThr", "2.5"},      {"m_dGammaThr", "0.35"},
            {"m_dDoseThr", "4.5"},      {"m_dKeyE", "5.5"},         {"m_dAlphaCoef", "0.065"},
            {"m_dBetaCoef", "0.075"},   {"m_dGammaCoef", "0.0085"}, {"m_nKeyI", "9"},
            {"m_dCorrExp", "0.0105"},   {"m_dCorrGain", "11.5"},    {"m_nKeyL", "12"},
            {"m_nSerial", "13013"},     {"m_nKeyN", "14"},          {"m_nSound", "143"},
            {"m_nLogInterval", "3"},    {"m_nMode", "4"},           {"m_strFirmware", "v2.17"},
            {"m_dAccumTime", "3600.5"}, {"m_dDose", "0.125"},       {"m_dCountRate", "17.25"},
            {"m_dDoseRate", "0.0185"},  {"m_dBetaFlux", "19.5"},    {"m_dAlphaFlux", "20.5"},
            {"m_dPercent", "21.5"},     {"m_nStatusBits", "1"},     {"m_dKeyi", "23.5"},
            {"m_dKeyj", "24.5"},        {"m_nLogCount", "25"},      {"m_nPcLink", "0"},
            {"m_dKeym", "27.5"},        {"m_nKeyn", "28"},          {"m_dCorrStart", "0.295"},
            {"m_dSearchThr", "300.5"},  {"m_nBacklight", "1"},      {"m_dBackground", "0.325"},
            {"m_nHour", "13"},          {"m_nMinute", "34"},        {"m_nSecond", "35"},
            {"m_nYear", "24"},          {"m_nMonth", "7"},          {"m_nDay", "18"},
            {"m_nMadeYear", "19"},      {"m_nMadeMonth", "11"},     {"m_nMadeDay", "20"},
            {"m_nKind", "4"},
        },
        "meter_record.txt");
}

TEST(ParseStatusBlock, NeverReadsPastTheBlock) {
    // The block is followed in memory by digits and a comma: a parser that read on would
    // take them into the value cut by the block's end.
    std::string memory(2 * kBlockSize, '\0');
    // 'M' lands on byte 510 and '1' on 511, the last of the block; "23," starts at 512. Reading on
    // would store 123 instead of 1.
    memory.replace(kBlockSize - 2, 6,
                   "M1"
                   "23,");
    // The first 512 bytes are viewed as a block, not copied, so the digits really do follow it in
    // memory.
    const auto& block = *reinterpret_cast<const unsigned char(*)[kBlockSize]>(memory.data());
    DeviceState state;
    ParseStatusBlock(block, state);
    EXPECT_EQ(state.m_nSerial, 1);
}

// A block holds a status key exactly when its parse stores something: checked for every byte
// value in the first place, and for blocks where the first key comes late or never.
TEST(HoldsStatusKey, AgreesWithWhatTheParseStores) {
    std::vector<Block> blocks;
    // Each byte value gets "5," behind it, so a byte that is a key stores 5, and one that is not
    // leaves the state alone.
    for (int byte = 0; byte < 256; ++byte) {
        blocks.push_back(MakeBlock(std::string(1, static_cast<char>(byte)) + "5,"));
    }
    for (const std::string& text :
         {""s, "Z"s, "zM5,"s, " \r\n12.5,;PQTUVWXrwx[\\]^_`"s, "\x80\xff,,M7,"s}) {
        blocks.push_back(MakeBlock(text));
    }
    // The key alone in the last byte still stores 0, so it counts as held, while a Z there ends
    // the record with nothing stored.
    blocks.push_back(MakeBlock("M", 511));
    blocks.push_back(MakeBlock("Z", 511));
    std::size_t holding = 0;
    for (const Block& block : blocks) {
        DeviceState state;
        FillWithMarkers(state);
        const auto before = StatusValues(state);
        ParseStatusBlock(block.bytes, state);
        // Storing is noticed only as a change, so this relies on markers that differ from the
        // values stored here, 0 among them.
        const bool stored = StatusValues(state) != before;
        EXPECT_EQ(HoldsStatusKey(block.bytes), stored) << static_cast<int>(block.bytes[0]);
        holding += stored ? 1 : 0;
    }
    // The 40 keys that carry a value, the block with a late "M", the one ending in "M".
    EXPECT_EQ(holding, 40u + 2u);
}

// The channel's own parse over its receive block, where the cursor stays visible.
std::unique_ptr<ChannelRig> ChannelHolding(const std::string& text, std::size_t at = 0) {
    auto rig = std::make_unique<ChannelRig>();
    const Block block = MakeBlock(text, at);
    // The bytes go straight into the receive block, with no drive read involved. The cursor is not
    // set here; tests that call NextToken, NextReal or NextInt set it themselves.
    std::memcpy(rig->channel.m_rxBlock, block.bytes, kBlockSize);
    return rig;
}

// A value that meets the block's end moves the cursor one further, as if a comma stood there. "M"
// at 511 gives 512 after the key and 513 after its empty value; "t" at 511 takes three such values
// and ends at 515. "t1,2" at 508 goes to 509, 511, 513 and then 514. Code that uses the cursor
// afterwards must therefore not take it for an index inside the block.
TEST(ParseStatus, CursorEndsAfterTheRecordAndMayPassTheBlockEnd) {
    const struct {
        const char* what;
        std::string text;
        std::size_t at;
        int pos;
    } cases[] = {
        {"no key at all: the walk reaches the end", "", 0, 512},
        {"Z in the first byte", "Z", 0, 1},
        {"Z after one entry", "A1,Z", 0, 4},
        {"a key in the last byte", "M", 511, 513},
        {"a value ending in the last byte", "Yx", 510, 513},
        {"a triple cut after its second value", "t1,2", 508, 514},
        {"a triple key in the last byte", "t", 511, 515},
    };
    for (const auto& c : cases) {
        auto parser = ChannelHolding(c.text, c.at);
        // A leftover position shows that ParseStatus starts from the first byte by itself: with
        // "Z" there, the cursor has to end at 1.
        parser->channel.m_nParsePos = 77;
        parser->channel.ParseStatus();
        EXPECT_EQ(parser->channel.m_nParsePos, c.pos) << c.what;
    }
}

// The token ends at a zero byte, but the cursor looks for the comma alone: in "ab\0cd," the comma
// is byte 5, so the text is "ab" and the cursor 6. "tail" at 508 has no comma before the end and
// leaves 513.
TEST(NextToken, TakesTheValueUpToItsCommaAndStepsOverIt) {
    const struct {
        const char* what;
        std::string text;
        int start;
        std::string token;
        int pos;
    } cases[] = {
        {"a value and its comma", "12.5,x", 0, "12.5", 5},
        {"an empty value", ",", 0, "", 1},
        {"a zero byte cuts the text, the cursor still reaches the comma", "ab\0cd,"s, 0, "ab", 6},
        {"a value running into the end", "tail", 508, "tail", 513},
        {"a start in the last byte", "q", 511, "q", 513},
        {"a start at the end reads nothing", "", 512, "", 513},
        {"a start past the end reads nothing", "", 514, "", 515},
    };
    for (const auto& c : cases) {
        // A start of 512 or more cannot serve as an offset for MakeBlock, whose subtraction would
        // wrap at 514. Those rows have an empty text, so placing it at 0 changes nothing.
        auto parser = ChannelHolding(c.text, c.start < 512 ? static_cast<std::size_t>(c.start) : 0);
        parser->channel.m_nParsePos = c.start;
        EXPECT_EQ(parser->channel.NextToken(), c.token) << c.what;
        EXPECT_EQ(parser->channel.m_nParsePos, c.pos) << c.what;
    }
}

TEST(NextToken, RealsAndIntegersAreReadFromTheSameValue) {
    auto parser = ChannelHolding(" -2.5e1x, 17.9,7");
    parser->channel.m_nParsePos = 0;
    EXPECT_EQ(parser->channel.NextReal(), -25.0);
    // The integer stops at the point and is not rounded, yet the cursor passes the whole value:
    // the first comma is byte 8 and the second byte 14, which leaves 15, where the 7 stands.
    EXPECT_EQ(parser->channel.NextInt(), 17);
    EXPECT_EQ(parser->channel.m_nParsePos, 15);
    EXPECT_EQ(parser->channel.NextInt(), 7);
}

// Numbers are read in place, not from the cut-out text: the value and the cursor must be
// those of reading NextToken's text, wherever the value lies and whatever follows it (a
// zero byte, trailing text, no "," before the block's end).
TEST(NextToken, NumbersReadInPlaceEqualTheirTextRead) {
    // The pieces are joined into values that break number readers: an exponent without digits, a
    // lone sign or point, a comma or zero byte in the middle, 1e400 beyond the range of a double,
    // and 9007199254740993, which is 2^53 + 1 and has no exact double.
    const std::string pieces[] = {
        "0",   "7",   "12.5", "-3",  "+4",          ".5",    "5.",
        "1e5", "2E-", "e3",   " ",   "\t",          "-",     ".",
        "Z",   "x",   ",",    "\0"s, "99999999999", "1e400", "9007199254740993"};
    // A fixed seed makes a failing round come back on the next run.
    std::mt19937 random(20261225);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Counting down to 0 inclusive joins one to five pieces, so the text is never without a
        // piece.
        for (int n = static_cast<int>(random() % 5); n >= 0; --n) text += pieces[pick(random)];
        // Half of the values sit at the block's end, where only the end stops them.
        const int at = round % 2 == 0
                           ? static_cast<int>(random() % 500)
                           : static_cast<int>(kBlockSize) - static_cast<int>(random() % 12);
        const Block block = MakeBlock(text, static_cast<std::size_t>(at));
        // Each reader gets a cursor of its own from the same start, so that the three end
        // positions can be compared.
        int tokenPos = at;
        // The token is a view and holds no bytes of its own, so the block has to stay alive until
        // the last comparison.
        const std::string_view token = NextToken(block.bytes, tokenPos);
        int realPos = at;
        const double real = NextReal(block.bytes, realPos);
        int intPos = at;
        const int integer = NextInt(block.bytes, intPos);
        const double expected = ReadReal(token);
        // By the bits: -0 and 0 differ.
        ASSERT_EQ(std::memcmp(&real, &expected, sizeof real), 0) << '"' << text << "\" at " << at;
        // ASSERT rather than EXPECT ends the test at the first mismatch, instead of repeating one
        // fault over thousands of rounds; the text and offset in the message are enough to rebuild
        // the case.
        ASSERT_EQ(integer, ReadInt(token)) << '"' << text << "\" at " << at;
        ASSERT_EQ(realPos, tokenPos) << '"' << text << "\" at " << at;
        ASSERT_EQ(intPos, tokenPos) << '"' << text << "\" at " << at;
    }
}

}  // namespace
}  // namespace pelmar
