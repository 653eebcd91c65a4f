// What the channel tells its log: why the scan passed each drive over or took it, and which
// transfer failed on which file with the platform's reason; nothing for a topic nobody
// listens to.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "link/link_log.h"
#include "support/channel_rig.h"
#include "support/status_record_text.h"

namespace pelmar {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the panel's log and sorts what the channel says into two lists. A test can then
// check that a failure met during the scan went to one topic and not to the other. Lines for any
// topic other than Drives land in link.
class RecordingLog : public LinkLog {
public:
    // Both topics are heard by default, so a test of wording sees everything the channel says; the
    // test of switched-off topics passes its own pair.
    explicit RecordingLog(bool hearDrives = true, bool hearLink = true)
        : m_drives(hearDrives), m_link(hearLink) {}
    bool Enabled(LogTopic topic) const override {
        return topic == LogTopic::Drives ? m_drives : m_link;
    }
    // Records without looking at Enabled. A channel that spoke on a topic it was told is off would
    // therefore fill the list and be caught; filtering here would hide it.
    void Say(LogTopic topic, const std::string& line) override {
        (topic == LogTopic::Drives ? drives : link).push_back(line);
    }
    std::vector<std::string> drives;
    std::vector<std::string> link;

private:
    bool m_drives;
    bool m_link;
};

// A complete record with the given PC link value. 0 is a free meter; 1 and 255 are both passed
// over as held.
std::string Meter(int pcLink = 0) {
    return StatusRecord::Full().Set('l', std::to_string(pcLink)).Text();
}

// The log is the caller's and must outlive the rig, so each test declares it first.
struct LoggedRig {
    // rig's own initializer has run before this body, so the channel exists when the log is handed
    // over.
    explicit LoggedRig(RecordingLog& log) { rig->channel.SetLinkLog(log); }
    std::unique_ptr<ChannelRig> rig = std::make_unique<ChannelRig>();
};

TEST(ChannelDiagnostics, TheScanSaysWhyEachDriveWasPassedOverAndWhichItTook) {
    RecordingLog log;
    LoggedRig r(log);
    FakeDrives& drives = r.rig->drives;
    drives.AddDrive('D', DriveKind::Fixed);
    drives.AddDrive('E', DriveKind::Remote);
    drives.AddDrive('F', DriveKind::Removable);  // no data file
    // Setting a file is enough to make the letter a candidate: the expected lines show G and H
    // past the kind check and judged by their contents.
    drives.SetFile('G', "DATA.TXT", "");         // an empty data file
    drives.SetFile('H', "DATA.TXT", "12345");    // bytes, but not a single key
    drives.AddMeter('I', Meter(1));
    // Kind 6 and serial number 4321 differ from the defaults, so the last line can match only if
    // both come from this drive's record.
    drives.AddMeter('J', StatusRecord::Full().Set('l', "0").Set('y', "6").Set('M', "4321").Text());
    drives.AddMeter('K', Meter(0));  // never reached
    r.rig->channel.ScanDrives();
    ASSERT_EQ(r.rig->channel.m_szRoot[0], 'J');

    // The match is exact and in order, so a line about K, or a second reason for one drive, would
    // fail it.
    EXPECT_THAT(
        log.drives,
        ElementsAre("looking for a meter on D: to Z:", "D: passed over: not removable (fixed)",
                    "E: passed over: not removable (network)",
                    "F: passed over: F:DATA.TXT does not open (F:DATA.TXT: "
                    "OpenForRead failed)",
                    "G: passed over: G:DATA.TXT holds no meter's status record",
                    "H: passed over: H:DATA.TXT holds no meter's status record",
                    "I: passed over: its PC link is already 1: another panel holds "
                    "the meter",
                    "J: taken: a meter of kind 6, serial number 4321, answered"));
    // What goes wrong while looking for a meter belongs to the drives topic, even F's file that
    // does not open; the link topic is for a meter already taken.
    EXPECT_THAT(log.link, IsEmpty());
}

// A probe that reads nothing usable, and a meter whose poll at the scan is cut short.
TEST(ChannelDiagnostics, TheScanSaysWhenADataFileCannotBeReadOrItsPollIsCutShort) {
    RecordingLog log;
    LoggedRig r(log);
    FakeDrives& drives = r.rig->drives;
    drives.AddMeter('E', Meter());
    // The first read at E is the probe's, so this fault stops the scan before any command is
    // written there.
    drives.Fail('E', DriveOp::ReadBlock).Times(1);
    drives.AddMeter('F', Meter());
    // After(1) lets the probe read F whole; the next read is the poll's and moves one byte. Hence
    // "gave no meter's status record" for F, against "cannot be read" for E.
    drives.Fail('F', DriveOp::ReadBlock).After(1).Times(1).Moving(1);
    r.rig->channel.ScanDrives();
    ASSERT_EQ(r.rig->channel.m_bLinkDown, 1);

    // D and the letters after F have no drive and get no line of their own; the closing line
    // covers them.
    EXPECT_THAT(log.drives,
                ElementsAre("looking for a meter on D: to Z:",
                            "E: passed over: E:DATA.TXT cannot be read (E:DATA.TXT: ReadBlock "
                            "failed)",
                            "F: passed over: F:DATA.TXT gave no meter's status record",
                            "no meter answered on D: to Z:"));
}

TEST(ChannelDiagnostics, TheScanSaysWhenAnotherPanelHoldsTheDrive) {
    RecordingLog log;
    LoggedRig r(log);
    r.rig->drives.AddMeter('E', Meter());
    // E carries a complete, free record, so the hold is the one reason left for passing it over.
    r.rig->drives.HoldElsewhere('E');
    r.rig->drives.AddMeter('F', StatusRecord::Full().Set('M', "77").Text());
    r.rig->channel.ScanDrives();

    EXPECT_THAT(log.drives,
                ElementsAre("looking for a meter on D: to Z:",
                            "E: passed over: another panel on this PC is taking or holds the "
                            "meter",
                            "F: taken: a meter of kind 4, serial number 77, answered"));
}

TEST(ChannelDiagnostics, AScanWithoutAMeterSaysSoLast) {
    RecordingLog log;
    LoggedRig r(log);
    // 255 is as good as 1 here: the line quotes the value found, and the drive counts as held.
    r.rig->drives.AddMeter('E', Meter(255));
    r.rig->channel.ScanDrives();
    ASSERT_EQ(r.rig->channel.m_bLinkDown, 1);
    ASSERT_FALSE(log.drives.empty());
    EXPECT_EQ(log.drives.back(), "no meter answered on D: to Z:");
    EXPECT_THAT(log.drives, Contains("E: passed over: its PC link is already 255: another "
                                     "panel holds the meter"));
}

// A failed transfer on a taken meter, and the line the link topic gets for it.
struct FailureCase {
    const char* name;
    DriveOp op;
    long moved;  // -1: the call fails; otherwise a read or write moves this many bytes
    // The whole text of the one line expected, with the fake's reason in brackets where the call
    // itself failed.
    const char* line;
};

// Printed by name, so listed test names hold no build-dependent addresses.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class TransferFailure : public ::testing::TestWithParam<FailureCase> {};

// A poll writes the command "2" before it reads, so one ReadStatus call can reach each failure in
// the table.
TEST_P(TransferFailure, NamesTheFileAndTheReason) {
    const FailureCase& c = GetParam();
    RecordingLog log;
    LoggedRig r(log);
    ASSERT_TRUE(r.rig->Connect('E', Meter()));
    // No Times is set, so the fault stays in force. One line in the log therefore also shows that
    // the poll ends at its first failed step.
    DriveFault& fault = r.rig->drives.Fail('E', c.op);
    if (c.moved >= 0) fault.Moving(c.moved);
    r.rig->channel.ReadStatus();

    EXPECT_EQ(r.rig->channel.m_bLinkDown, 1);
    EXPECT_THAT(log.link, ElementsAre(c.line));
}

// The rows follow the order of a poll: open, write, open, size, read. A write of 100 bytes and a
// read of none are calls that succeeded, so their lines give the count or the lack of bytes and no
// platform reason.
INSTANTIATE_TEST_SUITE_P(
    Poll, TransferFailure,
    ::testing::Values(
        FailureCase{"CommandFileDoesNotOpen", DriveOp::OpenForWrite, -1,
                    "the command \"2\" to E:ZATA.TXT failed: the file does not open "
                    "(E:ZATA.TXT: OpenForWrite failed)"},
        FailureCase{"CommandWriteFails", DriveOp::WriteBlock, -1,
                    "the command \"2\" to E:ZATA.TXT failed: the write failed (E:ZATA.TXT: "
                    "WriteBlock failed)"},
        FailureCase{"CommandWrittenShort", DriveOp::WriteBlock, 100,
                    "the command \"2\" to E:ZATA.TXT failed: 100 of 512 bytes were written"},
        FailureCase{"DataFileDoesNotOpen", DriveOp::OpenForRead, -1,
                    "reading the status from E:DATA.TXT failed: the file does not open "
                    "(E:DATA.TXT: OpenForRead failed)"},
        FailureCase{"SizeQueryFails", DriveOp::QuerySize, -1,
                    "reading the status from E:DATA.TXT failed: its size cannot be queried "
                    "(E:DATA.TXT: QuerySize failed)"},
        FailureCase{"ReadFails", DriveOp::ReadBlock, -1,
                    "reading the status from E:DATA.TXT failed: the read failed (E:DATA.TXT: "
                    "ReadBlock failed)"},
        FailureCase{"ReadGivesNothing", DriveOp::ReadBlock, 0,
                    "reading the status from E:DATA.TXT failed: it gave no bytes"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ChannelDiagnostics, AStatusWithoutRecordOnALiveLinkIsAFailedRead) {
    RecordingLog log;
    LoggedRig r(log);
    ASSERT_TRUE(r.rig->Connect('E', Meter()));
    // The same bytes make the scan pass a drive over quietly; on a meter already taken they are a
    // failure.
    r.rig->drives.SetFile('E', "DATA.TXT", "12345");
    r.rig->channel.ReadStatus();
    EXPECT_THAT(log.link, ElementsAre("reading the status from E:DATA.TXT failed: it gave no "
                                      "status record"));
}

// Each topic is told only when listened to, and a channel without a log tells nobody.
TEST(ChannelDiagnostics, OnlyTheTopicsListenedToAreTold) {
    for (bool drives : {false, true}) {
        for (bool link : {false, true}) {
            RecordingLog log(drives, link);
            LoggedRig r(log);
            r.rig->drives.AddDrive('D', DriveKind::Fixed);
            ASSERT_TRUE(r.rig->Connect('E', Meter()));
            // The scan in Connect gives the drives topic its lines and this fault gives the link
            // topic one, so an empty list can only mean the topic was off.
            r.rig->drives.Fail('E', DriveOp::ReadBlock);
            r.rig->channel.ReadStatus();
            EXPECT_EQ(log.drives.empty(), !drives) << drives << link;
            EXPECT_EQ(log.link.empty(), !link) << drives << link;
        }
    }
}

TEST(ChannelDiagnostics, TheSilentLogListensToNothing) {
    for (LogTopic topic : {LogTopic::Drives, LogTopic::Link}) {
        EXPECT_FALSE(SilentLinkLog().Enabled(topic));
    }
}

}  // namespace
}  // namespace pelmar
