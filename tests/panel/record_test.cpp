// The record: its lines against the status records that produced them, the header only into
// an empty file, refusals with one message and nothing written, and a failed write that
// stops the record with its reason while the panel polls on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/meter_identity_of.h"
#include "history/wall_clock.h"
#include "panel/record_line.h"
#include "panel/texts.h"
#include "support/panel_rig.h"
#include "support/stepping_wall_clock.h"

namespace pelmar {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

// Files in memory: each path's text, a path that fails to open or to take more lines, and
// the folder that stands for the meter's disk.
class MemoryFiles : public RecordFiles {
public:
    // `text` is the whole content of the file, which tests also set directly to stand for one that
    // existed before.
    struct Entry {
        std::string text;
        bool full = false;  // every append fails, as on a full disk
        // What the path names for the file opened last: a test deletes or replaces it by
        // giving `text` the new file's and saying so here.
        RecordPathState fate = RecordPathState::Same;
    };

    // The order of the checks matters: both refusals return before the map is touched, so a
    // refused path leaves no file behind. The root is noted first, so that tests can see it even
    // then.
    OpenedRecordFile Open(const std::string& path, const std::string& meterRoot) override {
        OpenedRecordFile opened;
        openedRoots.push_back(meterRoot);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "E:log.csv" lies under "E:".
        if (path.rfind(meterRoot, 0) == 0) {
            opened.onMeterDisk = true;
            return opened;
        }
        if (path == "/locked.csv") {
            opened.reason = "Permission denied";
            return opened;
        }
        // Indexing creates an empty entry for a new path, just as opening a new file for appending
        // would.
        Entry& entry = files[path];
        // Whatever stands at the path now is the file being opened, so an earlier Deleted or
        // Replaced no longer applies. Without this the record would notice the same change again
        // on every tick.
        entry.fate = RecordPathState::Same;
        opened.head = entry.text.substr(0, kRecordHeadBytes);
        // An empty file counts as ending in a newline, so no line break is put before its header.
        opened.endsWithNewline = entry.text.empty() || entry.text.back() == '\n';
        const std::size_t size = entry.text.size();
        // The size is compared first because the unsigned subtraction would wrap for a file
        // shorter than the tail.
        opened.tail = entry.text.substr(size > kRecordTailBytes ? size - kRecordTailBytes : 0);
        // With the full size the caller can tell whether the tail is the whole file or starts
        // somewhere inside it.
        opened.size = size;
        opened.file = std::make_unique<File>(entry);
        return opened;
    }
    // `chosen` plays the operator's answer; left unset, it stands for a cancelled dialog. The
    // proposal is noted in either case.
    std::string Choose(const std::string& fileName) override {
        proposed.push_back(fileName);
        return chosen;
    }

    std::map<std::string, Entry> files;
    std::vector<std::string> openedRoots;
    std::vector<std::string> proposed;
    std::string chosen;

private:
    class File : public RecordFile {
    public:
        explicit File(Entry& entry) : m_entry(entry) {}
        // A failed append leaves the text as it was, so a test can tell that no part of the line
        // was written.
        bool Append(const std::string& line, std::string& reason) override {
            if (m_entry.full) {
                reason = "No space left on device";
                return false;
            }
            m_entry.text += line;
            return true;
        }
        RecordPathState PathState() override { return m_entry.fate; }

    private:
        // The reference stays valid while other paths are added, since std::map does not move its
        // elements. Tests change the same entry to act on a file that is open.
        Entry& m_entry;
    };
};

#ifndef _WIN32
// The C library's zone, set for one test and put back after it.
class ZoneScope {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // the change. tzset then makes the C library read the new zone. The setting belongs to the
    // whole process, not to one thread.
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // A variable that was not there before is removed again, not left behind empty, so later tests
    // see the system's own zone.
    ~ZoneScope() {
        if (m_old.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", m_old.c_str(), 1);
        }
        tzset();
    }

private:
    std::string m_old;
};
#endif

// The clock and the files are handed over before Start, so the connection already runs with them.
// Connecting takes no sample of its own: the first tick is stamped kSteppingStart and each further
// one a second later.
struct Recording : PanelRig {
    Recording() {
        dlg.m_stream.SetWallClock(wall);
        KeepRecord(files);
        Start(StatusRecord::Full());
    }
    const std::string& Text(const std::string& path) { return files.files[path].text; }
    // The boxes come from the model's log, so clearing the log limits a check to what follows.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const LoggedOp& op : model.Log()) {
            if (op.op == Op::MessageBox) texts.push_back(op.text);
        }
        return texts;
    }

    SteppingWallClock wall;
    MemoryFiles files;
};

// The sample's own time in the PC's zone, as every line starts.
std::string TimeOf(system_clock::time_point t) {
    return IsoLocalTime(LocalInstantOf(t));
}

// The line carries the base unit and no scaling: 12345.5 stays as it is. Numbers are written
// without exponents, 1e-7 as 0.0000001 and 2e20 with all its digits. A value that is not finite
// leaves its field empty, and a mode outside the table leaves the unit empty, so the number of
// columns does not change.
TEST(RecordLine, FieldsFollowTheHeaderInTheModesBaseUnit) {
    const LocalInstant utc{{2024, 5, 17, 10, 0, 0}, 0};
    const LocalInstant minuteLater{{2024, 5, 17, 10, 1, 1}, 0};
    DeviceState identity;
    identity.m_nSerial = -1;  // the title's unsigned reading
    identity.m_nKind = 4;
    const struct {
        history::Sample sample;
        const char* line;
    } cases[] = {
        {{kSteppingStart, 1, 0.11, 0.3, false, 0.25},
         "2024-05-17T10:00:00+00:00,4294967295,4,1,0.11,мкЗв/ч,0.3,0,0.25\r\n"},
        {{kSteppingStart + seconds(61), 0, 750, 1200, true, 15},
         "2024-05-17T10:01:01+00:00,4294967295,4,0,750,1/мин,1200,1,15\r\n"},
        {{kSteppingStart, 2, 12345.5, 100000, false, 0},
         "2024-05-17T10:00:00+00:00,4294967295,4,2,12345.5,мкЗв,100000,0,0\r\n"},
        {{kSteppingStart, 3, 1e300 * 1e300, 10, false, 2},
         "2024-05-17T10:00:00+00:00,4294967295,4,3,,1/мин*см2,10,0,2\r\n"},
        {{kSteppingStart, 1, 1e-7, 2e20, false, 0.5},
         "2024-05-17T10:00:00+00:00,4294967295,4,1,0.0000001,мкЗв/ч,200000000000000000000,0,"
         "0.5\r\n"},
        {{kSteppingStart, 9, 0, 0, false, 0},
         "2024-05-17T10:00:00+00:00,4294967295,4,9,0,,0,0,0\r\n"},
    };
    for (const auto& c : cases) {
        // RecordLine takes the local time as an argument, so each row passes the broken-down time
        // that matches its sample.
        EXPECT_EQ(RecordLine(c.sample, c.sample.time == kSteppingStart ? utc : minuteLater,
                             MeterIdentityOf(identity)),
                  c.line);
    }
}

#ifndef _WIN32
// POSIX zone strings count hours west of UTC, so the sign turns round: "MSK-3" is +03:00. The half
// hour west checks that hours and minutes share one sign, -03:30. In the last zone May falls
// within daylight time, which makes the offset four hours and not five.
TEST(RecordLine, LocalTimeCarriesItsOffsetEitherSideOfUtc) {
    const struct {
        const char* zone;
        const char* text;
    } cases[] = {
        {"UTC0", "2024-05-17T10:00:00+00:00"},
        {"MSK-3", "2024-05-17T13:00:00+03:00"},
        {"IST-5:30", "2024-05-17T15:30:00+05:30"},
        {"NST3:30", "2024-05-17T06:30:00-03:30"},
        {"EST5EDT,M3.2.0,M11.1.0", "2024-05-17T06:00:00-04:00"},
    };
    for (const auto& c : cases) {
        ZoneScope zone(c.zone);
        EXPECT_EQ(IsoLocalTime(LocalInstantOf(kSteppingStart)), c.text) << c.zone;
    }
}
#endif

// The date and time in the name are padded, so 9:07:03 becomes 090703. A head may be appended to
// if it is empty or starts with the complete header line, ended by either kind of newline. A
// header cut short or followed by another column does not pass, since later lines would not match
// its columns.
TEST(RecordLine, ProposedNameAndTheHeadsThatMayBeAppendedTo) {
    DeviceState identity;
    identity.m_nSerial = 1234;
    EXPECT_EQ(ProposedRecordName(MeterIdentityOf(identity), {2026, 12, 5, 9, 7, 3}),
              "pelmar-1234-20261205-090703.csv");
    const std::string header = RecordHeader();
    EXPECT_TRUE(IsRecordHead(""));
    EXPECT_TRUE(IsRecordHead(header));
    EXPECT_TRUE(IsRecordHead(header + "2024-05-17T10:00:00+00:00,1,"));
    EXPECT_TRUE(IsRecordHead("time,serial,kind,mode,value,unit,threshold,alarm,background\n"));
    EXPECT_FALSE(IsRecordHead("Hello, this is my shopping list\n"));
    EXPECT_FALSE(IsRecordHead(header.substr(0, 20)));
    EXPECT_FALSE(IsRecordHead("time,serial,kind,mode,value,unit,threshold,alarm,background,x\r\n"));
}

TEST(Record, EveryGoodTickIsOneLineAfterTheHeader) {
    Recording panel;
    // Nothing has been sampled yet, so starting writes the header and no session lines.
    ASSERT_TRUE(panel.record->Start("/r.csv"));
    EXPECT_EQ(panel.files.openedRoots, std::vector<std::string>{"E:"});
    EXPECT_TRUE(panel.dlg.IsRecording());
    EXPECT_EQ(panel.dlg.RecordPath(), "/r.csv");
    panel.Serve(StatusRecord::Full().Set('d', "0.52").Set('h', "1"));
    ASSERT_TRUE(panel.Tick());
    // This tick is in search mode: 12.5 per second is recorded as 12.5 * 60 = 750 per minute, next
    // to a threshold of 900 that is per minute already.
    panel.Serve(StatusRecord::Full().Set('S', "0").Set('c', "12.5"));
    ASSERT_TRUE(panel.Tick());
    EXPECT_EQ(panel.Text("/r.csv"), RecordHeader() + TimeOf(kSteppingStart) +
                                        ",12345,4,1,0.52,мкЗв/ч,0.3,1,0.001425\r\n" +
                                        TimeOf(kSteppingStart + seconds(1)) +
                                        ",12345,4,0,750,1/мин,900,0,15\r\n")
        << "the search mode's rate per second shows per minute, as the readout has it";
    panel.record->Stop();
    ASSERT_TRUE(panel.Tick());
    // One newline for the header and one for each recorded tick; the tick after Stop added none.
    EXPECT_EQ(std::count(panel.Text("/r.csv").begin(), panel.Text("/r.csv").end(), '\n'), 3);
    EXPECT_TRUE(panel.Boxes().empty());
}

// With no ticks in this test, whatever is added to the files comes from starting alone.
TEST(Record, AppendsToARecordAndRefusesAnythingElseWithOneMessage) {
    Recording panel;
    panel.files.files["/old.csv"].text = RecordHeader() + "line\r\n";
    panel.files.files["/cut.csv"].text = RecordHeader() + "cut sho";
    panel.files.files["/list.txt"].text = "Hello, this is my shopping list\n";

    ASSERT_TRUE(panel.record->Start("/old.csv"));
    // Starting while another record runs replaces it, with no explicit Stop in between.
    ASSERT_TRUE(panel.record->Start("/cut.csv")) << "the first record stops";
    EXPECT_EQ(panel.dlg.RecordPath(), "/cut.csv");
    EXPECT_EQ(panel.Text("/old.csv"), RecordHeader() + "line\r\n") << "no second header";
    EXPECT_EQ(panel.Text("/cut.csv"), RecordHeader() + "cut sho\r\n")
        << "a cut line keeps its text; the next line starts on its own";

    const struct {
        const char* path;
        const char* message;
    } refused[] = {
        {"/list.txt", text::kRecordNotARecord},
        {"E:log.csv", text::kRecordOnMeterDisk},
        {"/locked.csv", text::kRecordNotOpened},
    };
    // The first round finds /cut.csv still being recorded and must end that record; the later
    // rounds begin with none running.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path);
        panel.model.ClearLog();
        EXPECT_FALSE(panel.record->Start(r.path));
        EXPECT_FALSE(panel.dlg.IsRecording()) << "a refused file stops the record before it";
        const std::vector<std::string> boxes = panel.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind(r.message, 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find(r.path), std::string::npos) << "the box names the file";
    }
    EXPECT_EQ(panel.Text("/list.txt"), "Hello, this is my shopping list\n");
    // The check uses count because indexing the map would itself create the entry it looks for.
    EXPECT_EQ(panel.files.files.count("E:log.csv"), 0u);
}

TEST(Record, AFailedWriteStopsTheRecordOnceAndThePanelPollsOn) {
    Recording panel;
    ASSERT_TRUE(panel.record->Start("/r.csv"));
    ASSERT_TRUE(panel.Tick());
    // The disk fills after one good line, so the failure hits a record that was already working.
    panel.files.files["/r.csv"].full = true;
    panel.model.ClearLog();
    // The tick still succeeds: a failed append is the record's trouble and not the connection's.
    ASSERT_TRUE(panel.Tick());
    EXPECT_FALSE(panel.dlg.IsRecording());
    EXPECT_EQ(panel.Boxes(), std::vector<std::string>{std::string(text::kRecordStopped) +
                                                      "\nNo space left on device"});
    // With room on the disk again, a further message could only come from a record that had kept
    // trying.
    panel.files.files["/r.csv"].full = false;
    const std::size_t polled = panel.SentWithPolls().size();
    ASSERT_TRUE(panel.Tick()) << "the refresh timer still runs";
    EXPECT_GT(panel.SentWithPolls().size(), polled);
    EXPECT_EQ(panel.Boxes().size(), 1u) << "one message, not one per tick";
    // Three ticks give three samples, including the one whose line could not be written.
    EXPECT_EQ(panel.dlg.m_stream.History().Size(), 3u)
        << "the history is kept whatever the record does";
}

// Deleted, or replaced by a record or by something else, under a running record: it goes on
// in the file now at its path or stops, said once either way, and nothing is written into a
// file that no name reaches.
TEST(Record, AFileDeletedOrReplacedUnderTheRecordIsFollowedToItsPathOrStops) {
    // When the record carries on, the message states the reason, then that it goes on, then the
    // path.
    const std::string goesOn = std::string("\n") + text::kRecordGoesOn + "\n/r.csv";
    // `fate` and `newFile` describe one event together: what the path now names, and what that
    // file holds when the record looks again.
    const struct {
        const char* name;
        RecordPathState fate;
        std::string newFile;  // at the path once the first is gone
        bool goesOnRecording;
        std::string box;
        std::string after;  // the new file after the tick that noticed and one more
    } cases[] = {
        {"deleted", RecordPathState::Deleted, "", true, text::kRecordFileDeleted + goesOn,
         RecordHeader() + "L\r\nL\r\n"},
        {"replaced by a record", RecordPathState::Replaced, RecordHeader() + "other\r\n", true,
         text::kRecordFileReplaced + goesOn, RecordHeader() + "other\r\nL\r\nL\r\n"},
        {"replaced by a list", RecordPathState::Replaced, "shopping list\n", false,
         std::string(text::kRecordStopped) + "\n" + text::kRecordFileReplaced + "\n" +
             text::kRecordNotARecord + "\n/r.csv",
         "shopping list\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recording panel;
        ASSERT_TRUE(panel.record->Start("/r.csv"));
        // This line goes into the file that is about to vanish. It is not written a second time
        // into the new one, so `after` counts only the two later ticks.
        ASSERT_TRUE(panel.Tick());
        MemoryFiles::Entry& entry = panel.files.files["/r.csv"];
        entry.text = c.newFile;
        entry.fate = c.fate;
        panel.model.ClearLog();
        // This tick finds the change and opens the path again before writing, so its own sample is
        // not lost.
        ASSERT_TRUE(panel.Tick());
        ASSERT_TRUE(panel.Tick());
        EXPECT_EQ(panel.Boxes(), std::vector<std::string>{c.box}) << "said once";
        EXPECT_EQ(panel.dlg.IsRecording(), c.goesOnRecording);
        EXPECT_EQ(panel.dlg.RecordPath(), c.goesOnRecording ? "/r.csv" : "");
        // Each line's own text is the other tests' business: here, where the lines went.
        std::string lines = entry.text;
        // Each line with the meter's serial shrinks to "L", from its start up to the '\r'. On the
        // first line rfind finds no newline and returns npos, and npos + 1 wraps to 0, the start
        // of the text. Every replacement removes one mark, so the loop ends. Lines such as "other"
        // have no mark and stay.
        for (std::size_t at = lines.find(",12345,"); at != std::string::npos;
             at = lines.find(",12345,")) {
            const std::size_t start = lines.rfind('\n', at) + 1;
            lines.replace(start, lines.find('\r', at) - start, "L");
        }
        EXPECT_EQ(lines, c.after);
    }
}

// One menu item both starts and stops, depending on whether a record is running. The first choice
// is cancelled and leaves the item ready to start, so it takes three calls to come back to not
// recording.
TEST(Record, TheMenuItemProposesANameAndStopsAgain) {
    Recording panel;
    panel.dlg.m_nSerial = 77;
    panel.dlg.m_stream.SetMeter(MeterIdentityOf(panel.dlg));  // the record learns it at connect
    panel.clock.Script({{2026, 12, 25, 16, 5, 9}});
    panel.dlg.OnRecordItem();  // cancelled
    EXPECT_EQ(panel.files.proposed, std::vector<std::string>{"pelmar-77-20261225-160509.csv"});
    EXPECT_FALSE(panel.dlg.IsRecording());
    panel.files.chosen = "/chosen.csv";
    panel.dlg.OnRecordItem();
    EXPECT_TRUE(panel.dlg.IsRecording());
    panel.dlg.OnRecordItem();
    EXPECT_FALSE(panel.dlg.IsRecording());
    EXPECT_EQ(panel.files.proposed.size(), 2u) << "stopping asks for nothing";
}

// With no path set, connecting and polling must not even try to open a file. With one set before
// Start, the header is there as soon as the meter is connected, and the first tick adds the second
// line.
TEST(Record, TheCommandLinesFileStartsAtConnectAndNothingIsWrittenWithoutOne) {
    PanelRig plain;
    MemoryFiles untouched;
    plain.KeepRecord(untouched);
    ASSERT_TRUE(plain.Start());
    ASSERT_TRUE(plain.Tick());
    EXPECT_TRUE(untouched.files.empty());
    EXPECT_TRUE(untouched.openedRoots.empty());

    PanelRig asked;
    MemoryFiles files;
    asked.KeepRecord(files);
    asked.record->SetAtConnect("/start.csv");
    ASSERT_TRUE(asked.Start());
    EXPECT_TRUE(asked.dlg.IsRecording());
    EXPECT_EQ(files.files["/start.csv"].text, RecordHeader());
    ASSERT_TRUE(asked.Tick());
    EXPECT_EQ(std::count(files.files["/start.csv"].text.begin(),
                         files.files["/start.csv"].text.end(), '\n'),
              2);
}

// The record's end as the file's last bytes show it: a crash-cut line and bad lines after the
// last good one passed over; a file whose last lines do not read back at all is not guessed.
TEST(RecordLine, TheEndOfARecordIsItsNewestLineThatReadsBack) {
    const std::string head = RecordHeader();
    const std::string at10 = "2024-05-17T10:00:10+00:00,1,4,1,0.1,мкЗв/ч,0.3,0,0.2\r\n";
    // 12:00:11 at +02:00 is 10:00:11 UTC, one second after the line above; compared as text, it
    // would seem two hours later.
    const std::string at11 = "2024-05-17T12:00:11+02:00,1,4,1,0.1,мкЗв/ч,0.3,0,0.2\r\n";
    const system_clock::time_point t10 = kSteppingStart + seconds(10);
    using Kind = RecordEnd::Kind;
    // Nothing means the file holds no samples, so a whole session may be added. Unknown means
    // there are lines but none that can be read, so it cannot be told what they already cover. The
    // cut line has a complete time, yet it does not count.
    const struct {
        const char* name;
        std::string text;
        Kind kind;
        system_clock::time_point time;
    } cases[] = {
        {"a new file", "", Kind::Nothing, {}},
        {"the header alone", head, Kind::Nothing, {}},
        {"one line", head + at10, Kind::At, t10},
        {"in another zone", head + at10 + at11, Kind::At, t10 + seconds(1)},
        {"a line cut by a crash", head + at10 + "2024-05-17T10:00:11+00:00,1,4", Kind::At, t10},
        {"bad lines after the last good one", head + at10 + "x\r\n\r\n", Kind::At, t10},
        {"nothing but bad lines", head + "x\r\ny\r\n", Kind::Unknown, {}},
        {"a header cut by a crash", head.substr(0, 12), Kind::Nothing, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordEnd end = RecordEndOf(c.text, c.text.size());
        EXPECT_EQ(end.kind, c.kind);
        EXPECT_EQ(end.time, c.time);
    }
    // A tail that starts inside the file: its first, partial line is no line.
    const std::string bigger = head + std::string(9000, 'x') + "\r\n" + at10;
    // The tail begins in the middle of the file, and the full size passed with it says so. The
    // good line at the end is still found.
    const std::string tail = bigger.substr(bigger.size() - kRecordTailBytes);
    EXPECT_EQ(RecordEndOf(tail, bigger.size()).kind, Kind::At);
    // The last line fills all but 18 bytes of the tail, so only the end of the good line falls
    // inside, too little to read it back.
    const std::string badEnd = bigger + std::string(kRecordTailBytes - 20, 'y') + "\r\n";
    EXPECT_EQ(RecordEndOf(badEnd.substr(badEnd.size() - kRecordTailBytes), badEnd.size()).kind,
              Kind::Unknown)
        << "the good line lies before the tail, in the part cut off";

    // Lines hold whole seconds, so a sample 700 ms after the last line has the same time as that
    // line in the file. Taking it as new would write it twice.
    const history::Sample same{t10 + std::chrono::milliseconds(700), 1, 0.1, 0.3, false, 0.2};
    const history::Sample next{t10 + seconds(1), 1, 0.1, 0.3, false, 0.2};
    EXPECT_FALSE(IsNewTo({Kind::At, t10}, same)) << "the line holds it, to the second";
    EXPECT_TRUE(IsNewTo({Kind::At, t10}, next));
    EXPECT_TRUE(IsNewTo({Kind::Nothing, {}}, same));
    // With an unknown end nothing counts as new: missing samples are preferred to duplicates.
    EXPECT_FALSE(IsNewTo({Kind::Unknown, {}}, next));
}

// The panel's own samples as the record writes them, the session's from `first` on.
std::string SessionLines(const Recording& panel, std::size_t first = 0) {
    // The expected text comes from RecordLine itself, so comparisons with it check which samples
    // were written and in what order, not the format. The meter's identity must be known, that is,
    // the panel connected.
    std::string lines;
    panel.dlg.m_stream.History().ForEach(first, [&](const history::Sample& s) {
        lines += RecordLine(s, LocalInstantOf(s.time), *panel.dlg.m_stream.Meter());
    });
    return lines;
}

TEST(Record, StartedFromTheMenuItWritesTheSessionFirstThenGoesOnLive) {
    Recording panel;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(panel.Tick());
    const std::size_t kept = panel.dlg.m_stream.History().Size();
    ASSERT_GE(kept, 4u);
    panel.files.chosen = "/r.csv";
    panel.dlg.OnRecordItem();
    ASSERT_TRUE(panel.dlg.IsRecording());
    // Choosing a file from the menu writes the samples kept so far before any further tick.
    EXPECT_EQ(panel.Text("/r.csv"), RecordHeader() + SessionLines(panel));
    ASSERT_TRUE(panel.Tick());
    // The expected text is built anew and now includes the latest sample, so the file must have
    // grown by exactly that line.
    EXPECT_EQ(panel.Text("/r.csv"), RecordHeader() + SessionLines(panel));
    // Writing the kept samples into the file does not add them to the history again.
    EXPECT_EQ(panel.dlg.m_stream.History().Size(), kept + 1);
    EXPECT_TRUE(panel.Boxes().empty());
}

// Stopped and started again into the same file, or into a file an earlier run wrote: what
// the file holds already is not written twice, and the gap in between is filled.
TEST(Record, AppendingAddsOnlySamplesNewerThanTheFilesLastLine) {
    // Three ticks are recorded, three pass without a record, and one follows the restart. The
    // restart must find the third sample in the file, add the fourth to the sixth, and leave the
    // seventh to the live record.
    Recording panel;
    panel.files.chosen = "/r.csv";
    panel.dlg.OnRecordItem();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(panel.Tick());
    panel.dlg.OnRecordItem();
    ASSERT_FALSE(panel.dlg.IsRecording());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(panel.Tick());
    panel.dlg.OnRecordItem();
    ASSERT_TRUE(panel.Tick());
    EXPECT_EQ(panel.Text("/r.csv"), RecordHeader() + SessionLines(panel))
        << "every sample of the session once, in order";

    const history::SampleHistory& session = panel.dlg.m_stream.History();
    const std::string head = RecordHeader();
    const auto lineOf = [&](std::size_t i) {
        return RecordLine(session[i], LocalInstantOf(session[i].time), *panel.dlg.m_stream.Meter());
    };
    // The session has seven samples at this point. A file that ends with the third gets those from
    // index 3 on; one that ends with the newest gets nothing. After a cut line, a line break comes
    // first, so that the fragment does not run into the next sample.
    const struct {
        const char* name;
        std::string before;
        std::string added;  // what the menu's start writes
    } cases[] = {
        {"the header alone", head, SessionLines(panel)},
        {"up to the third sample", head + lineOf(0) + lineOf(1) + lineOf(2),
         SessionLines(panel, 3)},
        {"cut by a crash after the third", head + lineOf(0) + lineOf(1) + lineOf(2) + "2024-0",
         "\r\n" + SessionLines(panel, 3)},
        {"a later session's line", head + lineOf(session.Size() - 1), ""},
        {"last lines that do not read back", head + "edited by hand\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record must be stopped first, because the menu item would otherwise stop it instead
        // of starting one in the new file.
        panel.record->Stop();
        panel.files.files["/a.csv"].text = c.before;
        panel.files.chosen = "/a.csv";
        panel.dlg.OnRecordItem();
        ASSERT_TRUE(panel.dlg.IsRecording());
        EXPECT_EQ(panel.Text("/a.csv"), c.before + c.added);
    }
}

TEST(Record, ASessionThatCannotBeWrittenStopsTheRecordWithOneMessage) {
    Recording panel;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(panel.Tick());
    // The header is already in place, so the append that fails is the one for the session's
    // samples.
    panel.files.files["/r.csv"].text = RecordHeader();
    panel.files.files["/r.csv"].full = true;
    panel.files.chosen = "/r.csv";
    panel.dlg.OnRecordItem();
    EXPECT_FALSE(panel.dlg.IsRecording());
    // Three samples were waiting, but the first failure ends the attempt, so there is one box and
    // not one for each.
    EXPECT_EQ(panel.Boxes(), std::vector<std::string>{std::string(text::kRecordStopped) +
                                                      "\nNo space left on device"});
    EXPECT_EQ(panel.Text("/r.csv"), RecordHeader());
}

}  // namespace
}  // namespace pelmar
