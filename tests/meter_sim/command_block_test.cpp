// Splitting written blocks into command texts, and refusing what is not a command block.
#include "command_block.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace metersim {
namespace {

// Feeds hand-made blocks to ExtractCommand and odd byte strings to Printable, and compares the
// results with tables. The helper here lays the text at the start of a zero-filled buffer of the
// asked size, and lets the buffer grow when the text is longer, so the copy cannot run past its
// end. A well-formed block yields its command text, a refused one yields the reason in its problem
// field, and both kinds are checked by exact wording.
std::vector<unsigned char> Bytes(const std::string& text, std::size_t size = kBlockSize) {
    std::vector<unsigned char> block(std::max(size, text.size()), 0);
    std::memcpy(block.data(), text.data(), text.size());
    return block;
}

TEST(ExtractCommand, TakesTheTextUpToItsCarriageReturn) {
    struct Case {
        std::string block;
        std::size_t size;
        const char* text;
    };
    // The first carriage return ends the text, so a second one or any bytes after it are dropped,
    // and an empty command is still well formed. The 15-byte row is exactly the 12-byte prefix,
    // two letters and the return.
    const Case cases[] = {
        {"COMMANDLINE:2\r", kBlockSize, "2"},
        {"COMMANDLINE:u24,05,17\r\r", kBlockSize, "u24,05,17"},
        {"COMMANDLINE:\r", kBlockSize, ""},
        {"COMMANDLINE:S1\rtrailing bytes", kBlockSize, "S1"},
        {"COMMANDLINE:S1\r", 15, "S1"},  // a short write, as `printf > ZATA.TXT` makes
    };
    for (const Case& c : cases) {
        const auto bytes = Bytes(c.block, c.size);
        const CommandText command = ExtractCommand(bytes.data(), c.size);
        EXPECT_TRUE(command.wellFormed) << c.text;
        EXPECT_EQ(command.text, c.text);
    }
}

TEST(ExtractCommand, RefusesBlocksThatAreNotCommands) {
    // The prefix takes 12 bytes, so this text fills the block to its last byte and leaves no room
    // for a carriage return.
    std::string longText = "COMMANDLINE:" + std::string(kBlockSize - 12, 'S');
    struct Case {
        std::string block;
        std::size_t size;
        const char* problem;
    };
    // The row with an embedded zero gives its length, 16, because a plain literal would stop at
    // the zero. The return behind that zero does not rescue the command.
    const Case cases[] = {
        {"S1\r", kBlockSize, "no COMMANDLINE: prefix"},
        {"commandline:S1\r", kBlockSize, "no COMMANDLINE: prefix"},
        {"COMMANDLINE", 11, "no COMMANDLINE: prefix"},
        {"COMMANDLINE:S1", kBlockSize, "command text not ended by a carriage return"},
        {std::string("COMMANDLINE:S1\0\r", 16), kBlockSize,
         "command text not ended by a carriage return"},
        {longText, kBlockSize, "command text not ended by a carriage return"},
        // A carriage return just past the block does not count.
        {longText + "\r", kBlockSize + 1, "command text not ended by a carriage return"},
    };
    for (const Case& c : cases) {
        const auto bytes = Bytes(c.block, c.size);
        const CommandText command = ExtractCommand(bytes.data(), c.size);
        EXPECT_FALSE(command.wellFormed) << c.block;
        EXPECT_EQ(command.problem, c.problem) << c.block;
    }
}

TEST(ExtractCommand, RefusesAWholeBlockOfGarbage) {
    std::vector<unsigned char> garbage(kBlockSize);
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        // The first byte comes out as 7, not 'C', so the prefix check fails at once. The fixed
        // formula gives the same garbage on each run.
        garbage[i] = static_cast<unsigned char>((i * 131 + 7) % 256);
    }
    const CommandText command = ExtractCommand(garbage.data(), garbage.size());
    EXPECT_FALSE(command.wellFormed);
    EXPECT_EQ(command.problem, "no COMMANDLINE: prefix");
}

TEST(Printable, EscapesWhatWouldBreakALogLine) {
    struct Case {
        std::string bytes;
        std::size_t max;
        const char* shown;
    };
    const Case cases[] = {
        {"S1", 48, "S1"},
        {"u24\r", 48, "u24\\r"},
        {std::string("a\0b", 3), 48, "a\\x00b"},
        {"\xff\n\"\\", 48, "\\xFF\\n\\\"\\\\"},
        {"abcdef", 3, "abc..."},
    };
    for (const Case& c : cases) {
        // The length is passed along with the pointer, so a zero byte inside the text is shown as
        // \x00 instead of ending it.
        EXPECT_EQ(Printable(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(),
                            c.max),
                  c.shown);
    }
}

}  // namespace
}  // namespace metersim
