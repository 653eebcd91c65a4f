// What the record writes, read back: the header admits the file, and every field of a line
// comes back as the sample it was made from, whatever the mode, the zone or the number.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "device/modes.h"
#include "history/record_reader.h"
#include "panel/record_line.h"

namespace pelmar {
namespace {

using history::RecordReader;
using history::Sample;
using std::chrono::seconds;
using std::chrono::system_clock;

// The local time of an instant in a zone `offsetMinutes` east of UTC, as LocalInstantOf
// breaks it down there.
LocalInstant InZone(system_clock::time_point when, int offsetMinutes) {
    // The LL suffix keeps the offset in long long, the type of the second count it is added to.
    const long long local =
        std::chrono::duration_cast<seconds>(when.time_since_epoch()).count() + offsetMinutes * 60LL;
    long long days = local / 86'400, ofDay = local % 86'400;
    // C++ division rounds toward zero, so an instant before 1970 leaves a negative remainder. The
    // case at -720 minutes gives day -25509 and -7200 s; borrowing a day turns that into day
    // -25510 at 79200 s, which is 22:00.
    if (ofDay < 0) {
        ofDay += 86'400;
        --days;
    }
    // The civil date of a day number, by the days of each year and month in turn.
    int year = 1970;
    // The century rule matters to the cases below: 1900 has no leap day, while 2000 has one.
    const auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    while (days < 0) days += leap(--year) ? 366 : 365;
    while (days >= (leap(year) ? 366 : 365)) days -= leap(year++) ? 366 : 365;
    // February's length needs the final year, so the table is built only after the year loops have
    // settled.
    const int lengths[] = {31, leap(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    while (days >= lengths[month]) days -= lengths[month++];
    LocalInstant instant;
    // `month` and the days left over both count from zero here, while the calendar fields count
    // from one.
    instant.time = {year,
                    month + 1,
                    static_cast<int>(days) + 1,
                    static_cast<int>(ofDay / 3600),
                    static_cast<int>(ofDay / 60 % 60),
                    static_cast<int>(ofDay % 60)};
    instant.utcOffsetMinutes = offsetMinutes;
    return instant;
}

// Numbers are compared exactly, so the text must carry enough digits to restore the same double,
// from 0.0001220703125 to 1e300. The times jump back and forth on purpose: the reader has to
// return samples in the order of the lines, not sorted by time. Serial and kind change between
// cases too, so an identity taken once for the whole file would fail.
TEST(RecordReadBack, EveryLineTheRecordWritesComesBackAsItsSample) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        int mode;
        double value, threshold, background;
        bool alarm;
        long long unixSeconds;
        int offsetMinutes;
        int serial, kind;
    } cases[] = {
        {MODE_GAMMA, 0.12, 0.3, 0.11, false, 1'798'210'923, 60, 123'456, 4},
        {MODE_GAMMA, 25'000.125, 0.3, 0.1, true, 1'798'210'924, -330, -1, 0},
        {MODE_SEARCH, 1234, 3000, 600, false, 951'868'799, 0, 7, 1},
        {MODE_DOSE, 0.0001220703125, 999'999.9, 0, false, 0, 840, 0, 2},
        {MODE_ALPHA, 1e300, 30, 2, true, -2'203'941'600, -720, 42, 3},
        {MODE_BETA, -0.5, kNaN, kNaN, false, 1'709'184'600, 345, 42, 3},
        {9, kNaN, 0, 0, false, 1'709'184'601, 0, 42, 3},  // a mode outside the table
    };
    // The header has to come first, as the reader decides from it whether to accept the file.
    std::string text = RecordHeader();
    for (const auto& c : cases) {
        Sample s;
        s.time = system_clock::time_point(seconds(c.unixSeconds));
        s.mode = c.mode;
        s.value = c.value;
        s.threshold = c.threshold;
        s.background = c.background;
        s.alarm = c.alarm;
        DeviceState identity;
        identity.m_nSerial = c.serial;
        identity.m_nKind = c.kind;
        text += RecordLine(s, InZone(s.time, c.offsetMinutes), identity);
    }
    RecordReader reader;
    reader.Feed(text);
    // Finish tells the reader that no more text follows, so the results are examined only after
    // it.
    reader.Finish();
    ASSERT_EQ(reader.Refusal(), history::RecordRefusal::None);
    EXPECT_EQ(reader.BadLines(), 0u);
    // The sizes must agree before the loop indexes the samples by case number.
    ASSERT_EQ(reader.Samples().Size(), std::size(cases));
    // NaN is unequal to itself, so a plain comparison would fail for a value that came back
    // correctly.
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const Sample s = reader.Samples()[i];
        EXPECT_EQ(s.time, system_clock::time_point(seconds(c.unixSeconds))) << i;
        EXPECT_EQ(s.mode, c.mode) << i;
        EXPECT_TRUE(same(s.value, c.value)) << i << ": " << s.value;
        EXPECT_TRUE(same(s.threshold, c.threshold)) << i;
        EXPECT_TRUE(same(s.background, c.background)) << i;
        EXPECT_EQ(s.alarm, c.alarm) << i;
        // The identity is kept beside the samples and looked up by index. A serial of -1 is
        // written unsigned, hence the cast, which makes it 4294967295.
        EXPECT_EQ(reader.Samples().IdentityAt(i).serial, static_cast<std::uint32_t>(c.serial)) << i;
        EXPECT_EQ(reader.Samples().IdentityAt(i).kind, c.kind) << i;
    }
}

// Two separate checks judge the same header: the reader that loads a file and the test made before
// appending to one. A file without any samples must pass both.
TEST(RecordReadBack, TheHeaderTheRecordWritesAdmitsTheFile) {
    RecordReader reader;
    reader.Feed(RecordHeader());
    reader.Finish();
    EXPECT_EQ(reader.Refusal(), history::RecordRefusal::None);
    EXPECT_TRUE(IsRecordHead(RecordHeader()));
}

}  // namespace
}  // namespace pelmar
