// UTF-8 to UTF-16 and back, as the panel's texts cross into the wide functions, and the
// program's name that captions the message boxes.
#include <gtest/gtest.h>

#include "platform/win32/program_name.h"
#include "platform/win32/utf16_text.h"

namespace pelmar {
namespace {

TEST(Utf16Text, WellFormedTextsRoundTrip) {
    const struct {
        std::string utf8;
        std::wstring utf16;
    } cases[] = {
        {"", L""},
        {"OK", L"OK"},
        {"Прибор не найден", L"Прибор не найден"},
        {"мкЗв/ч", L"\x043C\x043A\x0417\x0432/\x0447"},
        {"ёЁ №", L"\x0451\x0401 \x2116"},
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},  // beyond the basic plane: a surrogate pair
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf8(c.utf16), c.utf8) << c.utf8;
    }
}

// Bad input from anywhere still shows: each bad sequence as the replacement character.
TEST(Utf16Text, IllFormedInputBecomesReplacementCharacters) {
    EXPECT_EQ(Utf16("a\xFF"
                    "b"),
              L"a\xFFFD"
              L"b");
    EXPECT_EQ(Utf16("\xD0"), L"\xFFFD");                           // a Cyrillic letter cut in half
    EXPECT_EQ(Utf8(std::wstring(L"x\xD800y")), "x\xEF\xBF\xBDy");  // a lone surrogate
}

TEST(ProgramName, IsTheFileNameWithoutFolderAndExtension) {
    const struct {
        std::wstring path;
        std::wstring name;
    } cases[] = {
        {L"C:\\Program Files\\pelmar\\pelmar.exe", L"pelmar"},
        {L"Z:\\tmp\\build.dir\\PELMAR.EXE", L"PELMAR"},
        {L"C:\\tools\\panel", L"panel"},
        {L"E:pelmar.v2.exe", L"pelmar.v2"},
        {L"\\\\server\\share\\pelmar.exe", L"pelmar"},
        {L"", L"pelmar"},
        {L"C:\\dir\\", L"pelmar"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramNameOf(c.path), c.name);
    EXPECT_FALSE(ProgramName().empty());
    EXPECT_EQ(ProgramName().find(L'.'), std::wstring::npos);
}

}  // namespace
}  // namespace pelmar
