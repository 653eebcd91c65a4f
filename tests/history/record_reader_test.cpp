// A record read back: each field of a line as the record writes it, the instants its local
// times name, the lines that are skipped and counted, the header that admits a file, and the
// same samples whatever the chunks the file arrives in.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "history/record_reader.h"
#include "history/record_texts.h"

namespace pelmar::history {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::system_clock;

constexpr const char* kHead = "time,serial,kind,mode,value,unit,threshold,alarm,background\r\n";

// system_clock counts from the Unix epoch, so the expected instants are plain UTC seconds, with
// the offset of the written time already taken off.
system_clock::time_point At(long long unixSeconds) {
    return system_clock::time_point(seconds(unixSeconds));
}

// 16:02:03 at +01:00 is 15:02:03 UTC on day 20812 after 1970-01-01, and 20812 * 86400 + 54123 =
// 1798210923. The serial is the largest that 32 unsigned bits hold. The doubles are compared
// exactly, so the text must round to the same double as the literal.
TEST(RecordLineRead, EveryFieldOfALineTheRecordWrites) {
    Sample s;
    RecordIdentity id;
    ASSERT_TRUE(
        ParseRecordLine("2026-12-25T16:02:03+01:00,4294967295,7,1,0.125,мкЗв/ч,0.3,1,0.11", s, id));
    EXPECT_EQ(s.time, At(1'798'210'923));
    EXPECT_EQ(id.serial, 4'294'967'295u);
    EXPECT_EQ(id.kind, 7);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.value, 0.125);
    EXPECT_EQ(s.threshold, 0.3);
    EXPECT_TRUE(s.alarm);
    EXPECT_EQ(s.background, 0.11);
}

TEST(RecordLineRead, TheInstantOfEachLocalTime) {
    // The offset is subtracted, even where that changes the date: midnight at -05:30 is 05:30 UTC
    // the same day, while 1900-03-01 at +14:00 is 10:00 UTC on February 28, because 1900 has no
    // leap day. Instants before 1970 are negative. The one-nanosecond case is cast to the clock's
    // own tick, so on a coarser clock it expects the fraction to be cut to zero.
    const struct {
        const char* time;
        system_clock::time_point instant;
    } cases[] = {
        {"2026-12-25T16:02:03+01:00", At(1'798'210'923)},
        {"2026-12-25T16:02:03.250+01:00", At(1'798'210'923) + milliseconds(250)},
        {"2026-12-25T16:02:03.5+01:00", At(1'798'210'923) + milliseconds(500)},
        {"2026-12-25T16:02:03.000000001+01:00",
         At(1'798'210'923) +
             std::chrono::duration_cast<system_clock::duration>(std::chrono::nanoseconds(1))},
        {"2024-02-29T00:00:00-05:30", At(1'709'184'600)},
        {"2000-02-29T23:59:59+00:00", At(951'868'799)},
        {"1970-01-01T00:00:00+00:00", At(0)},
        {"1969-12-31T23:59:59+00:00", At(-1)},
        {"1900-03-01T00:00:00+14:00", At(-2'203'941'600)},
    };
    for (const auto& c : cases) {
        Sample s;
        RecordIdentity id;
        // The unit has to suit the mode or the whole line is refused whatever its time says; mode
        // 0 goes with 1/мин.
        ASSERT_TRUE(ParseRecordLine(std::string(c.time) + ",1,0,0,5,1/мин,100,0,3", s, id))
            << c.time;
        EXPECT_EQ(s.time, c.instant) << c.time;
    }
}

TEST(RecordLineRead, FieldsTheRecordWritesInOtherForms) {
    Sample s;
    RecordIdentity id;
    // A value that was not finite is written empty; it comes back as NaN.
    ASSERT_TRUE(ParseRecordLine("2026-12-25T16:02:03+01:00,1,0,2,,мкЗв,,0,", s, id));
    // NaN is unequal to itself, so isnan is the check here; EXPECT_EQ against a NaN would fail on
    // a correct read.
    EXPECT_TRUE(std::isnan(s.value));
    EXPECT_TRUE(std::isnan(s.threshold));
    EXPECT_TRUE(std::isnan(s.background));
    // A quoted field as RFC 4180 allows; a mode outside the table has no unit.
    ASSERT_TRUE(ParseRecordLine("2026-12-25T16:02:03+01:00,1,-3,9,-1.5,\"\",2,0,0", s, id));
    // An unknown mode is kept as the number written, and its unit must then be empty. Quotes are
    // taken off before the unit is compared, which the quoted unit of mode 3 below shows as well.
    EXPECT_EQ(s.mode, 9);
    EXPECT_EQ(id.kind, -3);
    EXPECT_EQ(s.value, -1.5);
    ASSERT_TRUE(ParseRecordLine("2026-12-25T16:02:03+01:00,1,0,3,12,\"1/мин*см2\",30,0,4", s, id));
    EXPECT_EQ(s.value, 12);
}

TEST(RecordLineRead, LinesThatAreNotTheRecords) {
    // A unit with another prefix is refused, not scaled: 0.1 мЗв/ч read as мкЗв/ч would come out a
    // thousand times too small. A decimal comma is caught by the field count, since "0,1" makes
    // ten fields out of nine. An empty value, threshold or background stands for NaN, but an empty
    // serial, mode or alarm refuses the line.
    const char* const lines[] = {
        "",
        "2026-12-25T16:02:03+01:00,1,0,1,0.1,мкЗв/ч,0.3,0",               // eight fields
        "2026-12-25T16:02:03+01:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1,",          // ten
        "2026-12-25T16:02:03+01:00,1,0,1,0.1,мЗв/ч,0.3,0,0.1",            // not the base unit
        "2026-12-25T16:02:03+01:00,1,0,0,0.1,мкЗв/ч,0.3,0,0.1",           // another mode's unit
        "2026-12-25T16:02:03+01:00,1,0,1,0.1,мкЗв/ч,0.3,2,0.1",           // alarm not 0 or 1
        "2026-12-25T16:02:03+01:00,1,0,1,0.1,мкЗв/ч,0.3,,0.1",            // no alarm
        "2026-12-25T16:02:03+01:00,-1,0,1,0.1,мкЗв/ч,0.3,0,0.1",          // signed serial
        "2026-12-25T16:02:03+01:00,4294967296,0,1,0.1,мкЗв/ч,0.3,0,0.1",  // past 32 bits
        "2026-12-25T16:02:03+01:00,,0,1,0.1,мкЗв/ч,0.3,0,0.1",            // no serial
        "2026-12-25T16:02:03+01:00,1,0,,0.1,мкЗв/ч,0.3,0,0.1",            // no mode
        "2026-12-25T16:02:03+01:00,1,0,1,0.1x,мкЗв/ч,0.3,0,0.1",          // trailing text
        "2026-12-25T16:02:03+01:00,1,0,1,0,1,мкЗв/ч,0.3,0,0.1",           // decimal comma
        "2026-12-25T16:02:03+01:00,1,0,1,inf,мкЗв/ч,0.3,0,0.1",           // not finite
        "2026-12-25T16:02:03+01:00,1,0,1,nan,мкЗв/ч,0.3,0,0.1",
        "2026-12-25T16:02:03+01:00,1,0,1,1e999,мкЗв/ч,0.3,0,0.1",     // beyond a double
        "2026-12-25T16:02:03+01:00,1,0,1, 0.1,мкЗв/ч,0.3,0,0.1",      // a blank
        "2026-12-25T16:02:03+01:00,1,0,1,0.1,\"мкЗв/ч,0.3,0,0.1",     // quote never closed
        "2026-12-25T16:02:03+01:00,1,0,1,0.1,\"мкЗв/ч\"x,0.3,0,0.1",  // text after a quote
        "2026-12-25T16:02:03+01:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1\r",     // a CR left inside
        // The time: each part out of its range or form.
        "0000-00-00T00:00:00+00:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2023-02-29T00:00:00+00:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "1900-02-29T00:00:00+00:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2026-04-31T00:00:00+00:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2026-13-01T00:00:00+00:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2026-12-25T24:00:00+00:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2026-12-25T16:60:00+00:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2026-12-25T16:02:60+00:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2026-12-25T16:02:03+24:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2026-12-25T16:02:03+01:60,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2026-12-25T16:02:03,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",  // no offset
        "2026-12-25T16:02:03Z,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2026-12-25T16:02:03+0100,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2026-12-25 16:02:03+01:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "2026-12-25T16:02:03.+01:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",            // a point, no digits
        "2026-12-25T16:02:03.0000000001+01:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",  // ten digits
        "2026-12-25T16:02:03.2500000000000000000000+01:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "26-12-25T16:02:03+01:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",
        "9999-12-31T23:59:59+00:00,1,0,1,0.1,мкЗв/ч,0.3,0,0.1",  // beyond the clock
        "2026",
    };
    for (const char* line : lines) {
        Sample s;
        // A marker that none of the lines carries as its value, so a parser that stored fields
        // before it had checked the whole line would show here.
        s.value = 42;
        RecordIdentity id;
        EXPECT_FALSE(ParseRecordLine(line, s, id)) << line;
        EXPECT_EQ(s.value, 42) << "a refused line leaves the sample alone: " << line;
    }
}

// The reader fed the whole text at once, then told that was all.
RecordReader ReadAll(const std::string& text) {
    RecordReader reader;
    reader.Feed(text);
    // Finish is what settles an empty text or an unfinished header as a refusal; Feed alone leaves
    // a possible start of the header open.
    reader.Finish();
    return reader;
}

// The second also makes the value, by its digits: 2 gives 0.2 and 49 gives 0.49, but 10 gives
// 0.10, the same value as 1. It must stay within 0 to 59 for the time to be valid, and the mode
// and unit must match for the line to be good. Up to the unit the line is ASCII, so the tests can
// cut it by byte counts.
std::string GoodLine(int second, int mode = 1, const char* unit = "мкЗв/ч",
                     const char* serial = "17") {
    return "2026-12-25T16:00:" + std::string(second < 10 ? "0" : "") + std::to_string(second) +
           "+00:00," + serial + ",4," + std::to_string(mode) + ",0." + std::to_string(second) +
           "," + unit + ",0.3,0,0.1\r\n";
}

TEST(RecordReader, WhatAFileMustStartWith) {
    // The first line must match to the byte, with CRLF or LF as its end. An extra column, a
    // byte-order mark or a blank line before it refuses the file. The header alone is a valid
    // record with no samples, unlike a file with no bytes, which has its own refusal.
    const struct {
        const char* what;
        std::string text;
        RecordRefusal refusal;
        std::size_t samples;
    } cases[] = {
        {"no bytes", "", RecordRefusal::Empty, 0},
        {"the header alone", kHead, RecordRefusal::None, 0},
        {"the header with LF alone",
         "time,serial,kind,mode,value,unit,threshold,alarm,background\n" + GoodLine(1),
         RecordRefusal::None, 1},
        {"a header cut short", "time,serial,kind", RecordRefusal::NoHeader, 0},
        {"the header without its line end",
         "time,serial,kind,mode,value,unit,threshold,alarm,background", RecordRefusal::NoHeader, 0},
        {"another CSV", "date,value\r\n1,2\r\n", RecordRefusal::NoHeader, 0},
        {"lines without the header", GoodLine(1) + GoodLine(2), RecordRefusal::NoHeader, 0},
        {"a longer first line", "time,serial,kind,mode,value,unit,threshold,alarm,background,x\r\n",
         RecordRefusal::NoHeader, 0},
        {"a byte-order mark first", "\xEF\xBB\xBF" + std::string(kHead), RecordRefusal::NoHeader,
         0},
        {"a blank line first", "\r\n" + std::string(kHead), RecordRefusal::NoHeader, 0},
    };
    for (const auto& c : cases) {
        const RecordReader reader = ReadAll(c.text);
        EXPECT_EQ(reader.Refusal(), c.refusal) << c.what;
        EXPECT_EQ(reader.Samples().Size(), c.samples) << c.what;
        // Lines behind a refused header are not counted as bad, so the count stays zero in the
        // refused cases too.
        EXPECT_EQ(reader.BadLines(), 0u) << c.what;
    }
}

TEST(RecordReader, RefusesAFileAsSoonAsItsFirstBytesDiffer) {
    // A large file that is not a record is not read to its end to find that out.
    RecordReader reader;
    // The 18th byte, M for m, is the first to differ. That is enough to refuse, with no line end
    // and no Finish.
    reader.Feed("time,serial,kind,MODE");
    EXPECT_EQ(reader.Refusal(), RecordRefusal::NoHeader);
    reader.Feed(std::string(1'000'000, 'x'));
    // Still the 21 bytes of the first chunk: the million that follow are dropped, not buffered.
    EXPECT_EQ(reader.PendingBytes(), std::string("time,serial,kind,MODE").size());
    // A start that may still become the header is not refused before its line ends.
    RecordReader waiting;
    // The CR may be the first half of the line end, so the decision waits for the next byte.
    waiting.Feed("time,serial,kind,mode,value,unit,threshold,alarm,background\r");
    EXPECT_EQ(waiting.Refusal(), RecordRefusal::None);
    waiting.Feed("\n");
    waiting.Finish();
    EXPECT_EQ(waiting.Refusal(), RecordRefusal::None);
}

TEST(RecordReader, SkipsAndCountsBadLinesAndReadsTheRest) {
    const std::string text = kHead + GoodLine(1) + "garbage\r\n" + GoodLine(2) + "\r\n" +
                             GoodLine(3, 1, "мЗв/ч") + GoodLine(4).substr(0, 20) + "\r\n" +
                             GoodLine(5);
    const RecordReader reader = ReadAll(text);
    EXPECT_EQ(reader.Refusal(), RecordRefusal::None);
    ASSERT_EQ(reader.Samples().Size(), 3u);
    EXPECT_EQ(reader.Samples()[0].value, 0.1);
    EXPECT_EQ(reader.Samples()[1].value, 0.2);
    EXPECT_EQ(reader.Samples()[2].value, 0.5);
    EXPECT_EQ(reader.BadLines(), 4u);
    EXPECT_EQ(reader.FirstBadLine(), 3u);
    // LinesRead takes in the header and the bad lines, not just those that gave a sample.
    EXPECT_EQ(reader.LinesRead(), 8u);
    EXPECT_EQ(RecordReadMessage(reader),
              std::string(text::kRecordBadLines) + " 4 " + text::kRecordFirstBadLine + " 3)");
}

TEST(RecordReader, TheMessageSaysWhyOrNothing) {
    // A refusal has its own text, and a read with neither a refusal nor bad lines gives an empty
    // string.
    EXPECT_EQ(RecordReadMessage(ReadAll("")), text::kRecordEmpty);
    EXPECT_EQ(RecordReadMessage(ReadAll("hello\r\n")), text::kRecordNoHeader);
    EXPECT_EQ(RecordReadMessage(ReadAll(kHead + GoodLine(1))), "");
}

TEST(RecordReader, ALastLineBeingAppendedIsNeitherReadNorBad) {
    const std::string last = GoodLine(2);
    RecordReader reader;
    // Thirty bytes of the line end just after its kind field, so what is held back is a valid
    // beginning with six fields still to come.
    reader.Feed(kHead + GoodLine(1) + last.substr(0, 30));
    // Finish must not close the reader or judge the tail: the feed below goes on with the same
    // line.
    reader.Finish();
    EXPECT_EQ(reader.Refusal(), RecordRefusal::None);
    EXPECT_EQ(reader.Samples().Size(), 1u);
    EXPECT_EQ(reader.BadLines(), 0u);
    EXPECT_EQ(reader.PendingBytes(), 30u);
    // The panel ends the line; the reader goes on from where it was.
    reader.Feed(last.substr(30) + GoodLine(3));
    reader.Finish();
    ASSERT_EQ(reader.Samples().Size(), 3u);
    // 0.2 can only come from the two halves joined; the second half alone would be a bad line.
    EXPECT_EQ(reader.Samples()[1].value, 0.2);
    EXPECT_EQ(reader.PendingBytes(), 0u);
    // Its CR has come, its LF not yet.
    reader.Feed(GoodLine(4).substr(0, GoodLine(4).size() - 1));
    reader.Finish();
    // All nine fields of the fourth line are there, but without the LF it is not yet a line, so
    // the count stays at three.
    EXPECT_EQ(reader.Samples().Size(), 3u);
    EXPECT_EQ(reader.BadLines(), 0u);
}

TEST(RecordReader, AnOverlongLineIsOneBadLineAndHeldNoLonger) {
    RecordReader reader;
    reader.Feed(kHead + GoodLine(1));
    const std::string noise(kLongestRecordLine, 'x');
    // No line end comes in fifty chunks, so a reader that kept the whole line would hold fifty
    // times the bound checked next.
    for (int i = 0; i < 50; ++i) reader.Feed(noise);
    EXPECT_LE(reader.PendingBytes(), kLongestRecordLine);
    // The line end closes the overlong line, and reading resumes with the very next byte; the good
    // line behind it must not be lost with the noise.
    reader.Feed("\r\n" + GoodLine(2));
    // The same in one chunk.
    reader.Feed(std::string(3 * kLongestRecordLine, ',') + "\r\n" + GoodLine(3));
    reader.Finish();
    EXPECT_EQ(reader.Samples().Size(), 3u);
    EXPECT_EQ(reader.BadLines(), 2u);
    EXPECT_EQ(reader.FirstBadLine(), 3u);
}

TEST(RecordReader, TheSameWhateverTheChunks) {
    std::string text = kHead;
    for (int i = 0; i < 12; ++i) text += GoodLine(i);
    text += "bad\r\n" + GoodLine(40, 0, "1/мин") + GoodLine(41).substr(0, 17);
    const RecordReader whole = ReadAll(text);
    ASSERT_EQ(whole.Samples().Size(), 13u);
    // From single bytes up to the whole text at once, so that the cuts fall between CR and LF,
    // inside numbers and inside the multi-byte letters of the units.
    for (std::size_t chunk = 1; chunk <= text.size(); ++chunk) {
        RecordReader reader;
        for (std::size_t at = 0; at < text.size(); at += chunk) reader.Feed(text.substr(at, chunk));
        reader.Finish();
        // An ASSERT, because the loop below indexes both readers up to this size.
        ASSERT_EQ(reader.Samples().Size(), whole.Samples().Size()) << chunk;
        for (std::size_t i = 0; i < whole.Samples().Size(); ++i) {
            EXPECT_EQ(reader.Samples()[i].time, whole.Samples()[i].time) << chunk;
            EXPECT_EQ(reader.Samples()[i].value, whole.Samples()[i].value) << chunk;
            EXPECT_EQ(reader.Samples()[i].mode, whole.Samples()[i].mode) << chunk;
        }
        EXPECT_EQ(reader.BadLines(), 1u) << chunk;
        EXPECT_EQ(reader.FirstBadLine(), 14u) << chunk;
        EXPECT_EQ(reader.PendingBytes(), 17u) << chunk;
    }
}

TEST(RecordReader, AMeterChangedMidRecordIsTheMeterOfItsLines) {
    const RecordReader reader =
        ReadAll(kHead + GoodLine(1) + GoodLine(2) + GoodLine(3, 1, "мкЗв/ч", "18") +
                GoodLine(4, 1, "мкЗв/ч", "18") + GoodLine(5));
    const RecordedSamples& samples = reader.Samples();
    ASSERT_EQ(samples.Size(), 5u);
    const std::uint32_t serials[] = {17, 17, 18, 18, 17};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(samples.IdentityAt(i).serial, serials[i]) << i;
        EXPECT_EQ(samples.IdentityAt(i).kind, 4) << i;
    }
    // Meter 17 coming back after 18 opens a third run; it is not merged into the first, as runs
    // follow the order of the lines.
    EXPECT_EQ(samples.Runs(), 3u);
}

TEST(RecordedSamples, GiveBackEverySampleWhateverItsRun) {
    // Runs of one line and of many; a NaN threshold continues a run of NaN thresholds.
    const double nan = std::nan("");
    // Runs start at indexes 0, 2, 3, 4, 5, 6 and 9, which makes seven. Threshold, background, mode
    // and serial each change alone at some point, so each must break a run by itself. If NaN were
    // compared with ==, indexes 6 to 8 would be three runs and the total nine.
    const struct {
        int mode;
        double threshold, background;
        std::uint32_t serial;
    } lines[] = {{1, 0.3, 0.1, 5}, {1, 0.3, 0.1, 5}, {1, 0.4, 0.1, 5}, {1, 0.4, 0.2, 5},
                 {0, 0.4, 0.2, 5}, {0, 0.4, 0.2, 6}, {0, nan, 0.2, 6}, {0, nan, 0.2, 6},
                 {0, nan, 0.2, 6}, {3, 30, 2, 6}};
    RecordedSamples samples;
    std::vector<Sample> given;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        Sample s;
        // Steps of 1.007 s, so the times cannot be rebuilt from whole seconds.
        s.time = At(1000 + static_cast<long long>(i)) + milliseconds(i * 7);
        s.mode = lines[i].mode;
        s.value = 0.5 * static_cast<double>(i) - 1;
        s.threshold = lines[i].threshold;
        s.background = lines[i].background;
        // The alarm differs inside runs, at indexes 1 and 7, so it has to be kept for each sample
        // and must not start a run.
        s.alarm = i % 3 == 1;
        samples.Append(s, {lines[i].serial, 2});
        given.push_back(s);
    }
    ASSERT_EQ(samples.Size(), given.size());
    EXPECT_EQ(samples.Runs(), 7u);
    const auto same = [](const Sample& a, const Sample& b) {
        const auto eq = [](double x, double y) {
            return x == y || (std::isnan(x) && std::isnan(y));
        };
        return a.time == b.time && a.mode == b.mode && a.value == b.value &&
               eq(a.threshold, b.threshold) && a.background == b.background && a.alarm == b.alarm;
    };
    for (std::size_t i = 0; i < given.size(); ++i) {
        EXPECT_TRUE(same(samples[i], given[i])) << i;
        EXPECT_EQ(samples.TimeAt(i), given[i].time) << i;
        EXPECT_EQ(samples.IdentityAt(i).serial, lines[i].serial) << i;
    }
    // Starting at the size itself is allowed and visits nothing.
    for (std::size_t first = 0; first <= given.size(); ++first) {
        std::size_t i = first;
        samples.ForEach(first, [&](const Sample& s) {
            EXPECT_TRUE(same(s, given[i])) << first << " " << i;
            ++i;
        });
        // Without this a walk that stopped early would pass, since the callback checks only the
        // samples it is given.
        EXPECT_EQ(i, given.size()) << first;
    }
    EXPECT_GE(samples.HeapBytes(), given.size() * 16);
}

TEST(RecordReader, RefusedBytesAreLeftAlone) {
    RecordReader reader;
    // The second line is a good one, yet it gives no sample: nothing after a refused first line is
    // parsed.
    reader.Feed("not a record\r\n" + GoodLine(1));
    reader.Finish();
    EXPECT_EQ(reader.Refusal(), RecordRefusal::NoHeader);
    EXPECT_TRUE(reader.Samples().Empty());
    EXPECT_EQ(reader.BadLines(), 0u);
}

TEST(RecordReader, RoomMadeForTheFileChangesNothingItReads) {
    std::string text = kHead;
    for (int i = 0; i < 50; ++i) text += GoodLine(i % 60);
    // The expected size is only a hint. Too small a figure must not limit what is read, and the
    // largest 64-bit one must not be taken as an amount to allocate.
    for (const std::uint64_t expected :
         {std::uint64_t{0}, std::uint64_t{text.size()}, std::uint64_t{10}, ~std::uint64_t{0}}) {
        RecordReader reader;
        reader.ExpectBytes(expected);
        reader.Feed(text);
        reader.Finish();
        EXPECT_EQ(reader.Samples().Size(), 50u) << expected;
        EXPECT_EQ(reader.Samples()[49].value, 0.49) << expected;
    }
}

TEST(RecordReader, TakesTheSamplesOut) {
    RecordReader reader = ReadAll(kHead + GoodLine(1) + GoodLine(2));
    const RecordedSamples taken = reader.TakeSamples();
    EXPECT_EQ(taken.Size(), 2u);
    EXPECT_EQ(taken[1].value, 0.2);
    // Taking the samples moves them out and leaves the reader holding none.
    EXPECT_TRUE(reader.Samples().Empty());
}

}  // namespace
}  // namespace pelmar::history
