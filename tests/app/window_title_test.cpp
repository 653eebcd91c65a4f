// The window title built from the meter's identity.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/window_title.h"

namespace pelmar {
namespace {

// Fills a device state by hand from six identity values, so the title builder can be tested
// without a meter. The tests pass such states to BuildWindowTitle and compare the whole title, its
// start, its middle or its end, depending on the part under test.
DeviceState Identity(int kind, int serial, int year, int month, int day, std::string firmware) {
    DeviceState state;
    state.m_nKind = kind;
    state.m_nSerial = serial;
    state.m_nMadeYear = year;
    state.m_nMadeMonth = month;
    state.m_nMadeDay = day;
    state.m_strFirmware = std::move(firmware);
    return state;
}

TEST(WindowTitle, FullExampleHasTwoBlanksBeforeTheDay) {
    EXPECT_EQ(BuildWindowTitle(Identity(3, 1234, 9, 12, 22, "2.05")),
              "KVELTA-3 Номер 1234 Изготовлен  22/12/09 Версия ПО 2.05");
}

TEST(WindowTitle, KindNameStartsTheTitleOnlyForKnownKinds) {
    struct Case {
        int kind;
        const char* start;
    };
    // Kinds 0 to 7 have a name; on either side of that range the title begins with the blank
    // before "Номер".
    const Case cases[] = {
        {0, "KVELTA-0 Номер "}, {7, "KVELTA-7 Номер "}, {8, " Номер "},
        {9, " Номер "},         {-1, " Номер "},        {INT_MIN, " Номер "},
    };
    for (const Case& c : cases) {
        const std::string title = BuildWindowTitle(Identity(c.kind, 1, 1, 1, 1, ""));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(title.rfind(c.start, 0), 0u) << c.kind << ": " << title;
    }
}

TEST(WindowTitle, NumbersAreUnsigned32BitWithTwoDigitsAtLeastForTheDate) {
    struct Case {
        int serial, year, month, day;
        const char* middle;
    };
    // Two digits are a minimum, not a cut: year 9 gives "09" while 123 stays "123". Negative
    // values wrap to 32 bits, so -1 shows as 4294967295, in the day as well as in the serial
    // number.
    const Case cases[] = {
        {0, 9, 12, 22, " Номер 0 Изготовлен  22/12/09 "},
        {-1, 0, 1, 2, " Номер 4294967295 Изготовлен  02/01/00 "},
        {INT_MIN, 123, 5, 7, " Номер 2147483648 Изготовлен  07/05/123 "},
        {INT_MAX, 99, 10, -1, " Номер 2147483647 Изготовлен  4294967295/10/99 "},
    };
    for (const Case& c : cases) {
        const std::string title =
            BuildWindowTitle(Identity(3, c.serial, c.year, c.month, c.day, "x"));
        EXPECT_NE(title.find(c.middle), std::string::npos) << title;
    }
}

TEST(WindowTitle, EmptyFirmwareLeavesTheTrailingBlank) {
    const std::string title = BuildWindowTitle(Identity(1, 5, 1, 1, 1, ""));
    const std::string tail = "Версия ПО ";
    ASSERT_GE(title.size(), tail.size());
    EXPECT_EQ(title.substr(title.size() - tail.size()), tail);
}

// The six escaped bytes decode to "Версия", which therefore appears twice in the title. The blank
// after \xFF also ends the escape, which would otherwise take in the 3 as a further hex digit.
TEST(WindowTitle, FirmwareIsDecodedFromWindows1251) {
    EXPECT_EQ(BuildWindowTitle(Identity(2, 7, 24, 3, 1, "\xC2\xE5\xF0\xF1\xE8\xFF 3")),
              "KVELTA-2 Номер 7 Изготовлен  01/03/24 Версия ПО Версия 3");
}

}  // namespace
}  // namespace pelmar
