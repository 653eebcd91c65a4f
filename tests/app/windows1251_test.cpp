// Decoding the meter's Windows-1251 texts to UTF-8 for the window.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/windows1251.h"

namespace pelmar {
namespace {

// Reads one UTF-8 sequence from the start of text; -1 when it is not exactly one well-formed
// code point.
long SingleCodePoint(const std::string& text) {
    if (text.empty()) return -1;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t length = b(0) < 0x80 ? 1 : (b(0) >> 5) == 0x6 ? 2 : (b(0) >> 4) == 0xE ? 3 : 0;
    if (length == 0 || text.size() != length) return -1;
    long cp = length == 1 ? b(0) : length == 2 ? (b(0) & 0x1F) : (b(0) & 0x0F);
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(i) >> 6) != 0x2) return -1;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    const long smallest[] = {0, 0, 0x80, 0x800};
    return cp < smallest[length] ? -1 : cp;
}

std::string Byte(int value) {
    return std::string(1, static_cast<char>(value));
}

TEST(Windows1251, AsciiPassesThroughUnchanged) {
    for (int c = 0; c < 0x80; ++c) EXPECT_EQ(DecodeWindows1251(Byte(c)), Byte(c)) << c;
}

// The code page's chart, row by row from 0x80 to 0xBF, written as the characters themselves;
// 0x98 has no character and shows as U+FFFD. 0xA0 and 0xAD are the invisible no-break space
// and soft hyphen.
TEST(Windows1251, UpperRowsMatchTheCodePageChart) {
    const char* const rows[] = {
        "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ",
        "ђ‘’“”•–—\uFFFD™љ›њќћџ",
        "\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї",
        "°±Ііґµ¶·ё№є»јЅѕї",
    };
    for (int row = 0; row < 4; ++row) {
        std::string bytes;
        for (int c = 0; c < 16; ++c) bytes += Byte(0x80 + 16 * row + c);
        EXPECT_EQ(DecodeWindows1251(bytes), rows[row]) << "row " << std::hex << 0x80 + 16 * row;
    }
}

TEST(Windows1251, EveryUpperByteIsOneDistinctWellFormedCodePoint) {
    std::set<long> seen;
    for (int c = 0x80; c < 0x100; ++c) {
        const long cp = SingleCodePoint(DecodeWindows1251(Byte(c)));
        ASSERT_GE(cp, 0x80) << std::hex << c;
        EXPECT_TRUE(seen.insert(cp).second) << std::hex << c << " repeats U+" << cp;
    }
}

TEST(Windows1251, CyrillicAlphabetLiesInOrderFromC0) {
    std::string bytes;
    for (int c = 0xC0; c < 0x100; ++c) bytes += Byte(c);
    EXPECT_EQ(DecodeWindows1251(bytes),
              "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");
}

TEST(Windows1251, MixedTextKeepsItsOrder) {
    EXPECT_EQ(DecodeWindows1251("\xC2\xE5\xF0. 2.05\xB9"), "Вер. 2.05№");
    EXPECT_EQ(DecodeWindows1251(""), "");
}

}  // namespace
}  // namespace pelmar
