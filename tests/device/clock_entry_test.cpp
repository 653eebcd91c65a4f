// Clock fields: what the operator may type before the meter's clock is set.
#include "device/clock_entry.h"

#include <gtest/gtest.h>

namespace pelmar {
namespace {

// Checks typed clock fields first one at a time, as text to number, and then as a whole entry that
// yields a value only if all five fields pass. Blanks, tabs and line ends around the digits are
// ignored, but a sign, a third digit, an inner blank or a non-ASCII digit refuses the field.
TEST(ClockField, TakesOneOrTwoDigitsOnly) {
    const struct {
        const char* text;
        int value;  // -1: no field value
    } cases[] = {
        {"7", 7},   {"07", 7},  {" 9 ", 9},  {"00", 0},  {"99", 99},  {"\t5\n", 5},
        {"", -1},   {"  ", -1}, {"-1", -1},  {"+1", -1}, {"100", -1}, {"2024", -1},
        {"1a", -1}, {"a", -1},  {"1 2", -1}, {"1.", -1}, {"٣", -1},
    };
    for (const auto& c : cases) {
        const auto value = ReadClockField(c.text);
        EXPECT_EQ(value.value_or(-1), c.value) << '"' << c.text << '"';
    }
}

TEST(ClockEntry, EveryFieldMustBeInItsRange) {
    struct EntryCase {
        const char* what;
        const char* hour;
        const char* minute;
        const char* day;
        const char* month;
        const char* year;
        bool passes;
    };
    // Each failing row changes one field of the plain entry, so the refusal can come from that
    // field alone.
    const EntryCase cases[] = {
        {"plain", "7", "5", "3", "4", "9", true},
        {"upper ends", "23", "59", "31", "12", "99", true},
        {"lower ends", "0", "0", "1", "1", "0", true},
        {"hour 24", "24", "5", "3", "4", "9", false},
        {"minute 60", "7", "60", "3", "4", "9", false},
        {"minute -1", "7", "-1", "3", "4", "9", false},
        {"day 0", "7", "5", "0", "4", "9", false},
        {"day 32", "7", "5", "32", "4", "9", false},
        {"empty day", "7", "5", "", "4", "9", false},
        {"month 0", "7", "5", "3", "0", "9", false},
        {"month 13", "7", "5", "3", "13", "9", false},
        {"year 2024", "7", "5", "3", "4", "2024", false},
        {"letters in the hour", "x", "5", "3", "4", "9", false},
    };
    for (const auto& c : cases) {
        const auto entry = ReadClockEntry(c.hour, c.minute, c.day, c.month, c.year);
        EXPECT_EQ(entry.has_value(), c.passes) << c.what;
    }
    // Five different values would reveal two swapped fields, and "09" must be read as decimal 9,
    // not as octal.
    const auto entry = ReadClockEntry("7", "05", " 3", "4 ", "09");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->hour, 7);
    EXPECT_EQ(entry->minute, 5);
    EXPECT_EQ(entry->day, 3);
    EXPECT_EQ(entry->month, 4);
    EXPECT_EQ(entry->year, 9);
}

}  // namespace
}  // namespace pelmar
