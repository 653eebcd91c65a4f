// The drive channel against in-memory drives: the scan's letter rules, the command block,
// the poll, and every failed transfer.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "link/drive_channel.h"
#include "support/channel_rig.h"
#include "support/command_block_bytes.h"
#include "support/status_fields.h"
#include "support/status_record_text.h"
#include "support/test_data.h"

namespace pelmar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The serial number tells the tests whose record reached the state: after a scan over 111 at E and
// 222 at F, m_nSerial shows which was parsed last.
std::string MeterWithSerial(int serial, int pcLink = 0) {
    return StatusRecord::Full()
        .Set('M', std::to_string(serial))
        .Set('l', std::to_string(pcLink))
        .Text();
}

// The log of a scan that examines every letter and opens nothing.
std::vector<std::string> KindQueriesDToZ() {
    // One line a letter, D at index 0 and E at index 1; tests that expect a further call insert it
    // by these positions.
    std::vector<std::string> lines;
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        lines.push_back(std::string("KindOfDrive ") + letter + ":");
    }
    return lines;
}

// The calls of one successful poll. The command file is closed before the data file is opened, and
// both transfers move the full 512 bytes; a test comparing with this list fails on any extra,
// missing or swapped call.
std::vector<std::string> PollLog(char letter) {
    const std::string root = std::string(1, letter) + ":";
    return {"OpenForWrite " + root + "ZATA.TXT", "WriteBlock " + root + "ZATA.TXT 512",
            "Close " + root + "ZATA.TXT",        "OpenForRead " + root + "DATA.TXT",
            "QuerySize " + root + "DATA.TXT",    "ReadBlock " + root + "DATA.TXT 512",
            "Close " + root + "DATA.TXT"};
}

// Whether any call named the letter's root or a file on it.
bool Touched(const FakeDrives& drives, char letter) {
    // The first character decides, which covers both "F:" and "F:DATA.TXT"; calls without a target
    // are skipped before it is read.
    for (const DriveCall& call : drives.Calls()) {
        if (!call.target.empty() && call.target[0] == letter) return true;
    }
    return false;
}

// A correct caller closes what it opens and hands only page-aligned memory to a transfer.
void ExpectCleanUse(const FakeDrives& drives, const std::string& what = "") {
    // The fake notes misuse as it happens and goes on, so this has to be asked for at the end of a
    // test.
    EXPECT_THAT(drives.Misuses(), IsEmpty()) << what;
    EXPECT_EQ(drives.OpenFileCount(), 0) << what;
}

// One rig for each test, with short names for its parts. Tests that loop over cases build a fresh
// rig for each row instead, so a link brought down by one row cannot affect the next.
class Channel : public ::testing::Test {
protected:
    // Looks at the fixture's own drives; a test that makes its own rigs calls ExpectCleanUse on
    // each of them.
    void TearDown() override { ExpectCleanUse(drives); }

    // A meter at E taken by the scan, the log emptied.
    void ConnectMeterAtE(int serial = 111) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(rig->Connect('E', MeterWithSerial(serial)));
    }

    // Must stay the first member: the references below bind to parts of the rig, and members are
    // initialised in the order they are declared.
    std::unique_ptr<ChannelRig> rig = std::make_unique<ChannelRig>();
    DeviceState& state = rig->state;
    FakeDrives& drives = rig->drives;
    RecordingFailureHandler& failure = rig->failure;
    DriveChannel& channel = rig->channel;
};

// --- the scan

TEST_F(Channel, ScanTakesTheFirstFreeMeterAndExaminesNoLaterLetter) {
    drives.AddMeter('E', MeterWithSerial(111));
    drives.AddMeter('G', MeterWithSerial(222));
    channel.ScanDrives();

    EXPECT_EQ(channel.m_bLinkDown, 0);
    EXPECT_STREQ(channel.m_szRoot, "E:");
    EXPECT_STREQ(channel.m_szDataPath, "E:DATA.TXT");
    EXPECT_EQ(state.m_nSerial, 111);
    // First the probe at E, which reads the data file without writing, then the poll. D costs one
    // kind query, and the list ends before F, so neither F nor the meter at G is asked for.
    std::vector<std::string> expected = {
        "KindOfDrive D:",       "KindOfDrive E:",           "OpenForRead E:DATA.TXT",
        "QuerySize E:DATA.TXT", "ReadBlock E:DATA.TXT 512", "Close E:DATA.TXT"};
    for (const std::string& line : PollLog('E')) expected.push_back(line);
    EXPECT_EQ(drives.CallLog(), expected);
    EXPECT_THAT(drives.CommandsWritten('E'), ElementsAre("2"));
    EXPECT_THAT(failure.events, IsEmpty());
}

TEST_F(Channel, ScanPassesOverABusyMeterAfterOnePoll) {
    // The PC link value of 1 marks the meter as held. The scan still sends it one "2" before it
    // moves on to F.
    drives.AddMeter('E', MeterWithSerial(111, 1));
    drives.AddMeter('F', MeterWithSerial(222, 0));
    channel.ScanDrives();

    EXPECT_EQ(channel.m_bLinkDown, 0);
    EXPECT_STREQ(channel.m_szRoot, "F:");
    EXPECT_EQ(state.m_nSerial, 222);
    EXPECT_THAT(drives.CommandsWritten('E'), ElementsAre("2"));
    EXPECT_THAT(drives.CommandsWritten('F'), ElementsAre("2"));
    EXPECT_THAT(failure.events, IsEmpty());
}

TEST_F(Channel, ScanOfOnlyABusyMeterLeavesTheLinkDownWithItsRecordParsed) {
    drives.AddMeter('H', MeterWithSerial(333, 1));
    channel.ScanDrives();

    EXPECT_EQ(channel.m_bLinkDown, 1);
    // The poll parses into the shared state before the meter is turned down, so these values stay
    // although no meter was taken. Whether the link is up must be read from m_bLinkDown and not
    // from the state.
    EXPECT_EQ(state.m_nSerial, 333);
    EXPECT_EQ(state.m_nPcLink, 1);
    EXPECT_THAT(drives.CommandsWritten('H'), ElementsAre("2"));
    EXPECT_THAT(failure.events, IsEmpty());
}

TEST_F(Channel, ScanNeverOpensAFileOnADriveThatIsNotRemovable) {
    for (DriveKind kind : {DriveKind::NoRoot, DriveKind::Fixed, DriveKind::Remote,
                           DriveKind::Optical, DriveKind::Unknown}) {
        auto r = std::make_unique<ChannelRig>();
        for (char letter : {'D', 'K', 'Z'}) {
            r->drives.AddDrive(letter, kind);
            // A complete, free record lies on each of these drives, so nothing but the kind can
            // keep the scan from taking it.
            r->drives.SetStatus(letter, MeterWithSerial(1));
        }
        r->channel.ScanDrives();
        EXPECT_EQ(r->channel.m_bLinkDown, 1) << static_cast<int>(kind);
        // Equality with the bare list of kind queries also proves that no claim to a file was
        // made: a single open would add a line.
        EXPECT_EQ(r->drives.CallLog(), KindQueriesDToZ()) << static_cast<int>(kind);
        EXPECT_THAT(r->failure.events, IsEmpty());
        ExpectCleanUse(r->drives);
    }
}

TEST_F(Channel, ScanNeverExaminesLettersAToC) {
    // Meters that would be taken at any letter from D on.
    for (char letter : {'A', 'B', 'C'}) drives.AddMeter(letter, MeterWithSerial(1));
    channel.ScanDrives();

    EXPECT_EQ(channel.m_bLinkDown, 1);
    EXPECT_EQ(drives.CallLog(), KindQueriesDToZ());
}

TEST_F(Channel, ScanPassesOverARemovableDriveWithoutDataFileWithoutPolling) {
    drives.AddDrive('E', DriveKind::Removable);
    drives.SetFile('E', "NOTES.TXT", "A1,");
    channel.ScanDrives();

    std::vector<std::string> expected = KindQueriesDToZ();
    // Position 2 is right after the query for E (D is 0, E is 1): the failed open comes before F
    // is looked at, and neither a close nor a poll follows it.
    expected.insert(expected.begin() + 2, "OpenForRead E:DATA.TXT failed");
    EXPECT_EQ(drives.CallLog(), expected);
    EXPECT_EQ(channel.m_bLinkDown, 1);
    // Passing over the drive must leave no command file behind on a disk that is not a meter.
    EXPECT_FALSE(drives.HasFile('E', "ZATA.TXT"));
    EXPECT_THAT(failure.events, IsEmpty());
}

TEST_F(Channel, ScanWithoutTransferMemoryFindsNothing) {
    // The allocator hands back an empty block, as when memory cannot be had.
    auto scan =
        std::make_unique<DriveChannel>(state, drives, failure, [] { return AlignedBlock(); });
    drives.AddMeter('E', MeterWithSerial(111));
    scan->ScanDrives();

    EXPECT_EQ(scan->m_bLinkDown, 1);
    EXPECT_EQ(scan->IoBlock(), nullptr);
    // Not even a kind query is made: the block is obtained before the first letter is examined.
    EXPECT_THAT(drives.Calls(), IsEmpty());
    EXPECT_THAT(failure.events, IsEmpty());
}

// Data files that are no meter's: the scan reads each, writes nothing to its disk and goes
// on to the meter at F.
TEST_F(Channel, ScanWritesNothingOnADiskWhoseDataFileIsNoMetersRecord) {
    // Taken together the rows state what the probe asks for: the keys y, M, v and Y and the end
    // key Z, with the four before the Z. The last row has them all, but a Z in front ends the
    // record before the first of them.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a shopping list", ReadTestData("link/shopping_list.txt")},
        {"a record cut after one byte", ReadTestData("link/record_cut_after_one_byte.txt")},
        {"an empty file", ""},
        {"a record without its end key", StatusRecord::Full().Text().substr(0, 200)},
        {"a record without the kind", StatusRecord::Full().Remove('y').Text()},
        {"a record without the serial number", StatusRecord::Full().Remove('M').Text()},
        {"a record without the date of manufacture", StatusRecord::Full().Remove('v').Text()},
        {"a record without the firmware", StatusRecord::Full().Remove('Y').Text()},
        {"identity keys after the end key", "Z" + StatusRecord::Full().Text()},
    };
    for (const auto& c : cases) {
        auto r = std::make_unique<ChannelRig>();
        r->drives.SetFile('E', "DATA.TXT", c.bytes);
        // A free meter at the next letter shows that the scan went on instead of stopping at E.
        r->drives.AddMeter('F', MeterWithSerial(222));
        r->channel.ScanDrives();

        EXPECT_STREQ(r->channel.m_szRoot, "F:") << c.what;
        EXPECT_EQ(r->channel.m_bLinkDown, 0) << c.what;
        EXPECT_EQ(r->state.m_nSerial, 222) << c.what;
        for (const DriveCall& call : r->drives.Calls()) {
            // rfind with position 0 matches at the start alone, so this asks whether the target
            // begins with "E:".
            if (call.target.rfind("E:", 0) == 0) {
                EXPECT_NE(call.op, DriveOp::OpenForWrite) << c.what;
            }
        }
        EXPECT_FALSE(r->drives.HasFile('E', "ZATA.TXT")) << c.what;
        EXPECT_THAT(r->failure.events, IsEmpty()) << c.what;
        ExpectCleanUse(r->drives, c.what);
    }
}

// The probe reads before anything is written: a data file that opens but cannot be read is
// passed over quietly, as a disk that is not known to be a meter.
TEST_F(Channel, ScanPassesOverADataFileThatCannotBeReadWithoutWritingToIt) {
    for (const DriveOp op : {DriveOp::QuerySize, DriveOp::ReadBlock}) {
        auto r = std::make_unique<ChannelRig>();
        r->drives.AddMeter('E', MeterWithSerial(111));
        r->drives.AddMeter('F', MeterWithSerial(222));
        // Times(1) spends the fault on the probe. A scan that polled E all the same would then
        // succeed there and take it, and the check for F would fail.
        r->drives.Fail('E', op).Times(1);
        r->channel.ScanDrives();

        EXPECT_STREQ(r->channel.m_szRoot, "F:") << DriveOpName(op);
        EXPECT_THAT(r->drives.CommandsWritten('E'), IsEmpty()) << DriveOpName(op);
        EXPECT_THAT(r->failure.events, IsEmpty()) << DriveOpName(op);
        ExpectCleanUse(r->drives, DriveOpName(op));
    }
}

// The scan's poll must give a whole record too: a read cut short after one byte would seed
// the panel and fix its title as a meter of kind 0, serial number 0.
TEST_F(Channel, ScanPassesOverAMeterWhosePollIsCutShort) {
    drives.AddMeter('E', MeterWithSerial(111));
    drives.AddMeter('F', MeterWithSerial(222));
    // The probe's read passes whole and the poll's read moves one byte. That byte is no complete
    // record, so E is dropped without a failure message and the scan goes on.
    drives.Fail('E', DriveOp::ReadBlock).After(1).Times(1).Moving(1);
    channel.ScanDrives();

    EXPECT_STREQ(channel.m_szRoot, "F:");
    EXPECT_EQ(state.m_nSerial, 222);
    // F's poll has overwritten whatever the one byte from E left in the state.
    EXPECT_EQ(state.m_nKind, 4);
    // The command went out before the read was cut, so E has received one as well.
    EXPECT_THAT(drives.CommandsWritten('E'), ElementsAre("2"));
    EXPECT_THAT(drives.CommandsWritten('F'), ElementsAre("2"));
    EXPECT_THAT(failure.events, IsEmpty());
}

// A meter another panel on this PC is taking is not even read; the next one is taken and
// stays claimed until the transfer block goes.
TEST_F(Channel, ScanPassesOverAMeterHeldByAnotherPanelOnThisPc) {
    drives.AddMeter('E', MeterWithSerial(111));
    drives.AddMeter('F', MeterWithSerial(222));
    drives.HoldElsewhere('E');
    channel.ScanDrives();

    EXPECT_STREQ(channel.m_szRoot, "F:");
    EXPECT_EQ(state.m_nSerial, 222);
    for (const DriveCall& call : drives.Calls()) {
        if (call.target.rfind("E:", 0) == 0) {
            // The kind query comes before the claim, and the claim before any file is opened. A
            // refused claim therefore leaves the kind query as the one call at E.
            EXPECT_EQ(call.op, DriveOp::KindOfDrive);
        }
    }
    // D is missing because there is no removable drive there to claim.
    EXPECT_EQ(drives.ClaimsAsked(), "EF");
    EXPECT_EQ(drives.Claimed(), 'F');
    // Releasing the transfer block is also what gives up the claim, so another panel can take the
    // meter from here on.
    channel.ReleaseIoBlock();
    EXPECT_EQ(drives.Claimed(), 0);
}

// Every drive the scan passes over is let go again, whatever the reason.
TEST_F(Channel, ScanLetsGoOfEveryDriveItPassesOver) {
    // Three different ways out of the scan's check of a drive: before the probe can read, after
    // the probe, and after the poll. Each must give the claim back, or the drive stays closed to
    // other panels.
    drives.AddDrive('E', DriveKind::Removable);                               // no data file
    drives.SetFile('F', "DATA.TXT", ReadTestData("link/shopping_list.txt"));  // a stranger's
    drives.AddMeter('G', MeterWithSerial(333, 1));                            // held by a PC
    channel.ScanDrives();

    EXPECT_EQ(channel.m_bLinkDown, 1);
    EXPECT_EQ(drives.ClaimsAsked(), "EFG");
    EXPECT_EQ(drives.Claimed(), 0);
}

TEST_F(Channel, ScanStopsWithTheLinkDownWhenACandidatesPollFails) {
    struct FaultCase {
        const char* what;
        DriveOp op;
        // How many calls of this kind succeed before the fault. It is 1 for the reading calls,
        // since the probe makes one of each first, and 0 for the writing ones, which the probe
        // does not make.
        int after;
        // -1 makes the call fail outright; 100 makes it succeed with too few bytes.
        long moved;
        std::vector<std::string> events;
    };
    const std::vector<std::string> pollFailed = {"StatusRead"};
    const std::vector<std::string> commandFailed = {"Command"};
    const FaultCase cases[] = {
        {"command file does not open", DriveOp::OpenForWrite, 0, -1, commandFailed},
        {"command write fails", DriveOp::WriteBlock, 0, -1, commandFailed},
        {"command write is short", DriveOp::WriteBlock, 0, 100, commandFailed},
        {"data file does not open after the probe", DriveOp::OpenForRead, 1, -1, pollFailed},
        {"size query fails after the probe", DriveOp::QuerySize, 1, -1, pollFailed},
        {"read fails after the probe", DriveOp::ReadBlock, 1, -1, pollFailed},
    };
    for (const FaultCase& c : cases) {
        auto r = std::make_unique<ChannelRig>();
        r->drives.AddMeter('E', MeterWithSerial(111));
        r->drives.AddMeter('F', MeterWithSerial(222));
        r->drives.Fail('E', c.op).After(c.after).Moving(c.moved);
        // From the poll on, E is known to be a meter, so a transfer that fails there is reported
        // and ends the scan. A failure in the probe, or a poll that is merely cut short, passes
        // the drive over instead.
        r->channel.ScanDrives();

        EXPECT_EQ(r->channel.m_bLinkDown, 1) << c.what;
        EXPECT_EQ(r->failure.events, c.events) << c.what;
        // Not even F's kind is queried, though a free meter waits there.
        EXPECT_FALSE(Touched(r->drives, 'F')) << c.what;
        ExpectCleanUse(r->drives, c.what);
    }
}

// --- commands

TEST_F(Channel, CommandBlockIsHeaderTextReturnAndZerosToTheFullBlock) {
    ConnectMeterAtE();
    // The header is 12 bytes, which leaves 500 of the 512. A text of 499 and its carriage return
    // fill the block exactly (12 + 499 + 1); one of 500 leaves no room for the return, and one of
    // 600 loses its last 100 bytes. The rows run in this order on one channel, because what an
    // earlier command leaves in the block is part of what is checked.
    const struct {
        const char* what;
        std::string text;
        std::string block;
    } cases[] = {
        // Longest first: a shorter block must not keep a longer one's bytes.
        {"a longer text is cut at the block's end", std::string(600, 'z'),
         "COMMANDLINE:" + std::string(500, 'z')},
        {"500 bytes lose the carriage return", std::string(500, 'y'),
         "COMMANDLINE:" + std::string(500, 'y')},
        {"499 bytes fill the block exactly", std::string(499, 'x'),
         CommandBlockBytes(std::string(499, 'x'))},
        {"the poll command", "2", CommandBlockBytes("2")},
        // The block composed for a command is kept for its next sending: never another's.
        {"the poll command again", "2", CommandBlockBytes("2")},
        {"a text the poll command begins", "20", CommandBlockBytes("20")},
        {"the poll command after another", "2", CommandBlockBytes("2")},
        {"the longest text kept", std::string(7, 'k'), CommandBlockBytes(std::string(7, 'k'))},
        {"a longer one, not kept", std::string(9, 'k'), CommandBlockBytes(std::string(9, 'k'))},
        {"an empty text", "", CommandBlockBytes("")},
    };
    for (const auto& c : cases) {
        channel.SendCommand(c.text.c_str());
        // Includes the block written by the scan's poll, so the newest is taken from the back.
        const std::vector<std::string> blocks = drives.BlocksWritten('E');
        ASSERT_FALSE(blocks.empty());
        EXPECT_EQ(blocks.back(), c.block) << c.what;
        EXPECT_EQ(blocks.back().size(), kBlockSize) << c.what;
    }
    // Each command replaces the file's whole block, so only the last one, the empty text, is left.
    EXPECT_EQ(drives.FileBytes('E', "ZATA.TXT"), CommandBlockBytes(""));
}

TEST_F(Channel, CommandIsWrittenToTheZFileAndThePathGetsItsDBack) {
    drives.AddMeter('E', MeterWithSerial(111));
    // The fake meter starts without a command file, so the one found after the scan was made by
    // the scan.
    ASSERT_FALSE(drives.HasFile('E', "ZATA.TXT"));
    channel.ScanDrives();
    // The scan's poll created the command file.
    EXPECT_EQ(drives.FileBytes('E', "ZATA.TXT"), CommandBlockBytes("2"));
    // Empties the list of calls but not the record of commands: the last check still sees the
    // scan's "2".
    drives.ClearLog();

    channel.SendCommand("S4");
    EXPECT_THAT(drives.CallLog(), ElementsAre("OpenForWrite E:ZATA.TXT",
                                              "WriteBlock E:ZATA.TXT 512", "Close E:ZATA.TXT"));
    // The path in use reads E:ZATA.TXT during the write. If the D were not put back, the next poll
    // would read the command file as the status.
    EXPECT_STREQ(channel.m_szDataPath, "E:DATA.TXT");
    EXPECT_EQ(channel.m_bLinkDown, 0);
    EXPECT_THAT(drives.CommandsWritten('E'), ElementsAre("2", "S4"));
}

TEST_F(Channel, FailedCommandShowsTheFailureWithoutStoppingTheTimer) {
    const struct {
        const char* what;
        DriveOp op;
        // Bytes the write reports as moved, -1 for a call that fails. Anything below the full 512
        // counts as a failure, even 511.
        long moved;
        std::vector<std::string> log;
    } cases[] = {
        {"command file does not open",
         DriveOp::OpenForWrite,
         -1,
         {"OpenForWrite E:ZATA.TXT failed"}},
        {"write fails",
         DriveOp::WriteBlock,
         -1,
         {"OpenForWrite E:ZATA.TXT", "WriteBlock E:ZATA.TXT failed", "Close E:ZATA.TXT"}},
        {"write moves 511 bytes",
         DriveOp::WriteBlock,
         511,
         {"OpenForWrite E:ZATA.TXT", "WriteBlock E:ZATA.TXT 511", "Close E:ZATA.TXT"}},
        {"write moves nothing",
         DriveOp::WriteBlock,
         0,
         {"OpenForWrite E:ZATA.TXT", "WriteBlock E:ZATA.TXT 0", "Close E:ZATA.TXT"}},
    };
    for (const auto& c : cases) {
        auto r = std::make_unique<ChannelRig>();
        ASSERT_TRUE(r->Connect('E', MeterWithSerial(111)));
        r->drives.Fail('E', c.op).Moving(c.moved);
        // -1 is a value neither check accepts, so a handler that was not called cannot pass as one
        // that saw the right state.
        int flagWhileShown = -1;
        int openWhileShown = -1;
        // Runs inside the failure report, to see what the channel looks like while the message is
        // up.
        r->failure.whileShown = [&] {
            flagWhileShown = r->channel.m_bLinkDown;
            openWhileShown = r->drives.OpenFileCount();
        };

        r->channel.SendCommand("S4");
        EXPECT_EQ(r->drives.CallLog(), c.log) << c.what;
        EXPECT_THAT(r->failure.events, ElementsAre("Command")) << c.what;
        // The link must be down before the message appears, since ticks and clicks that arrive
        // meanwhile rely on this flag to do nothing.
        EXPECT_EQ(flagWhileShown, 1) << c.what;
        // The file is closed before the message too; otherwise it would stay open for as long as
        // the message stands.
        EXPECT_EQ(openWhileShown, 0) << c.what;
        EXPECT_EQ(r->channel.m_bLinkDown, 1) << c.what;
        // The path gets its D back on the failure paths as well.
        EXPECT_STREQ(r->channel.m_szDataPath, "E:DATA.TXT") << c.what;
        // A block written short does not count as a command received.
        EXPECT_THAT(r->drives.CommandsWritten('E'), ElementsAre("2")) << c.what;
        ExpectCleanUse(r->drives, c.what);
    }
}

TEST_F(Channel, NothingIsTransferredWhileTheFailureMessageIsUp) {
    // The message box runs its own loop: ticks poll and clicks send meanwhile.
    for (DriveOp op : {DriveOp::OpenForWrite, DriveOp::ReadBlock}) {
        auto r = std::make_unique<ChannelRig>();
        ASSERT_TRUE(r->Connect('E', MeterWithSerial(111)));
        // Times(1) lets later transfers work again, so the calls made from inside the message are
        // held back by the channel and not by the fault.
        r->drives.Fail('E', op).Times(1);
        std::vector<std::size_t> callsMeanwhile;
        r->failure.whileShown = [&] {
            // Counting calls before and after the two attempts shows whether either reached a
            // drive, whatever the outer poll had done by then.
            const std::size_t before = r->drives.Calls().size();
            r->channel.ReadStatus();
            r->channel.SendCommand("S1");
            callsMeanwhile.push_back(r->drives.Calls().size() - before);
        };
        const std::size_t before = r->drives.Calls().size();
        r->channel.ReadStatus();

        EXPECT_THAT(callsMeanwhile, ::testing::Each(0u)) << DriveOpName(op);
        // Each(0u) also holds for an empty list, so this makes sure the handler ran at all.
        EXPECT_FALSE(callsMeanwhile.empty()) << DriveOpName(op);
        EXPECT_GT(r->drives.Calls().size(), before);
        ExpectCleanUse(r->drives, DriveOpName(op));
    }
}

TEST_F(Channel, NothingIsTransferredBeforeTheScan) {
    channel.SendCommand("S1");
    channel.ReadStatus();
    EXPECT_THAT(drives.Calls(), IsEmpty());
    // A new channel starts with its link down, and that alone keeps commands and polls away until
    // a scan takes a meter.
    EXPECT_EQ(channel.m_bLinkDown, 1);
}

TEST_F(Channel, NothingIsTransferredAfterTheTransferBlockIsReleased) {
    ConnectMeterAtE();
    // Releasing the block also takes the link down. The calls below would otherwise have no memory
    // to transfer with.
    channel.ReleaseIoBlock();
    channel.SendCommand("l0");
    channel.ReadStatus();

    EXPECT_EQ(channel.IoBlock(), nullptr);
    EXPECT_EQ(channel.m_bLinkDown, 1);
    EXPECT_THAT(drives.Calls(), IsEmpty());
}

// --- polls

TEST_F(Channel, PollWritesTheCommandThenReadsAndParsesTheFreshBlock) {
    ConnectMeterAtE(111);
    // Another serial number than the one read at the scan, so a poll that parsed the old block
    // again would show 111.
    drives.SetStatus('E', MeterWithSerial(444));
    channel.ReadStatus();

    EXPECT_EQ(drives.CallLog(), PollLog('E'));
    EXPECT_EQ(state.m_nSerial, 444);
    EXPECT_EQ(channel.m_bLinkDown, 0);
    EXPECT_THAT(failure.events, IsEmpty());
}

TEST_F(Channel, FailedPollStopsTheTimerShowsTheFailureAndParsesNothing) {
    const struct {
        const char* what;
        DriveOp op;
        // A file that did not open has nothing to close, so its failed open is the last call. The
        // other two failures happen with the file open and must end in a close.
        std::string lastLine;
    } cases[] = {
        {"data file does not open", DriveOp::OpenForRead, "OpenForRead E:DATA.TXT failed"},
        {"size query fails", DriveOp::QuerySize, "Close E:DATA.TXT"},
        {"read fails", DriveOp::ReadBlock, "Close E:DATA.TXT"},
    };
    for (const auto& c : cases) {
        auto r = std::make_unique<ChannelRig>();
        ASSERT_TRUE(r->Connect('E', MeterWithSerial(111)));
        const auto before = StatusValues(r->state);
        // A new record waits in the file, so a parse that ran despite the failure would change the
        // state from the copy taken above.
        r->drives.SetStatus('E', MeterWithSerial(555));
        r->drives.Fail('E', c.op);
        int openWhileShown = -1;
        // The handler must find the data file already closed.
        r->failure.whileShown = [&] { openWhileShown = r->drives.OpenFileCount(); };

        r->channel.ReadStatus();
        EXPECT_THAT(r->failure.events, ElementsAre("StatusRead")) << c.what;
        EXPECT_EQ(r->channel.m_bLinkDown, 1) << c.what;
        // The panel keeps showing the last good reading after a failed poll.
        EXPECT_EQ(StatusValues(r->state), before) << c.what;
        EXPECT_EQ(openWhileShown, 0) << c.what;
        EXPECT_EQ(r->drives.CallLog().back(), c.lastLine) << c.what;
        ExpectCleanUse(r->drives, c.what);
    }
}

// The failure path has run for the poll command: a read after it could only fail again and
// show a second message, or bring the link back under a panel that is ending.
TEST_F(Channel, PollWhoseCommandFailedReadsNothing) {
    const struct {
        const char* what;
        DriveOp op;
        long moved;
    } cases[] = {
        {"command file does not open", DriveOp::OpenForWrite, -1},
        {"command write fails", DriveOp::WriteBlock, -1},
        {"command write is short", DriveOp::WriteBlock, 10},
    };
    for (const auto& c : cases) {
        auto r = std::make_unique<ChannelRig>();
        ASSERT_TRUE(r->Connect('E', MeterWithSerial(111)));
        // Serial number 666 would show up in the state if the poll read on after its failed
        // command.
        r->drives.SetStatus('E', MeterWithSerial(666));
        r->drives.Fail('E', c.op).Moving(c.moved);
        r->channel.ReadStatus();

        // One event, and it is the command's: the poll adds no report of its own on top.
        EXPECT_THAT(r->failure.events, ElementsAre("Command")) << c.what;
        for (const DriveCall& call : r->drives.Calls()) {
            EXPECT_NE(call.op, DriveOp::OpenForRead) << c.what;
        }
        EXPECT_EQ(r->channel.m_bLinkDown, 1) << c.what;
        EXPECT_EQ(r->state.m_nSerial, 111) << c.what;
        ExpectCleanUse(r->drives, c.what);
    }
}

TEST_F(Channel, ShortReadLeavesNoOlderBytesBehindIt) {
    // The older block carries a count rate near its end; the fresh one is shorter.
    std::string older = "M1,y4,v21,3,9,Y1.0,";
    // Puts "c9," at offset 490, far behind the 6 bytes of the fresh record, where it survives
    // unless the rest of the block is cleared. The final resize pads with blanks to the full
    // block.
    older.resize(490, ' ');
    older += "c9,Z";
    older.resize(kBlockSize, ' ');
    const std::string fresh = "M2,S3,";
    // 3 bytes give "M2," and 6 the whole record. 300 and 511 ask for more than the file holds, so
    // 6 bytes arrive there too.
    for (long moved : {3L, 6L, 300L, 511L}) {
        auto r = std::make_unique<ChannelRig>();
        ASSERT_TRUE(r->Connect('E', older));
        ASSERT_EQ(r->state.m_dCountRate, 9.0);
        // Overwrites the 9 read at Connect. If old bytes were parsed again the count rate would
        // return to 9, and a plain comparison with 9 could not tell that from a value left alone.
        r->state.m_dCountRate = -1;
        r->drives.SetFile('E', "DATA.TXT", fresh);
        r->drives.Fail('E', DriveOp::ReadBlock).Moving(moved);

        r->channel.ReadStatus();
        // std::min needs both arguments of one type, so it is named here; moved is positive in
        // every row, and the conversion to an unsigned type is harmless.
        const std::size_t got = std::min<std::size_t>(moved, fresh.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->channel.m_rxBlock), got),
                  fresh.substr(0, got))
            << moved;
        // Everything behind the bytes just received must be zero, which gives the parser nothing
        // to find there.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->channel.m_rxBlock) + got,
                              kBlockSize - got),
                  std::string(kBlockSize - got, '\0'))
            << moved;
        EXPECT_EQ(r->state.m_dCountRate, -1) << moved;
        // On a taken meter one key is enough for a poll to succeed. The whole record that the scan
        // insists on is not asked for here.
        EXPECT_EQ(r->channel.m_bLinkDown, 0) << moved;
        EXPECT_THAT(r->failure.events, IsEmpty()) << moved;
        ExpectCleanUse(r->drives);
    }
}

TEST_F(Channel, PollWhileTheLinkIsDownChangesNothing) {
    ConnectMeterAtE(111);
    // The fault is used up by the command below, so the drive answers again and nothing but the
    // link flag can stop the later poll.
    drives.Fail('E', DriveOp::OpenForWrite).Times(1);
    channel.SendCommand("S1");
    ASSERT_EQ(channel.m_bLinkDown, 1);
    drives.ClearLog();
    drives.SetStatus('E', MeterWithSerial(777));
    const auto before = StatusValues(state);
    // A copy, since ReceivedBlock points at the channel's own memory and comparing the pointer
    // with itself would prove nothing.
    const std::string block(reinterpret_cast<const char*>(channel.ReceivedBlock()), kBlockSize);

    channel.ReadStatus();
    EXPECT_THAT(drives.Calls(), IsEmpty());
    EXPECT_EQ(StatusValues(state), before);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(channel.ReceivedBlock()), kBlockSize),
              block);
}

// --- blocks that hold no status

// What a meter's data file may hold that is no reading: nothing, zero bytes, an end key
// first, or bytes between entries without a single key.
struct NoRecordCase {
    const char* what;
    std::string bytes;
};
// Shared by two tests: on a taken meter each of these fails the poll, while during the scan each
// makes the drive be passed over without a message. In the third row the Z ends the record before
// M5 is reached.
const NoRecordCase kNoRecord[] = {
    {"an empty file", ""},
    {"a block of zero bytes", std::string(kBlockSize, '\0')},
    {"the end key before any key", "ZM5,S1,"},
    {"only bytes between entries", "\r\n 12.5,;PQTUVWXrwx[]^_`\x80"},
};

TEST_F(Channel, BlockWithoutAStatusKeyFailsThePollAndKeepsTheLastReading) {
    for (const NoRecordCase& c : kNoRecord) {
        auto r = std::make_unique<ChannelRig>();
        ASSERT_TRUE(r->Connect('E', MeterWithSerial(111)));
        const auto before = StatusValues(r->state);
        // Replaces the file after the scan took the meter, so the empty reading meets a live link.
        r->drives.SetFile('E', "DATA.TXT", c.bytes);
        r->channel.ReadStatus();

        EXPECT_THAT(r->failure.events, ElementsAre("StatusRead")) << c.what;
        EXPECT_EQ(r->channel.m_bLinkDown, 1) << c.what;
        EXPECT_EQ(StatusValues(r->state), before) << c.what;
        ExpectCleanUse(r->drives, c.what);
    }
}

TEST_F(Channel, ReadThatMovesNoBytesFailsThePoll) {
    ConnectMeterAtE(111);
    // The read itself succeeds with 0 bytes. The channel has to treat that as a failure, or it
    // would parse a block with nothing new in it.
    drives.Fail('E', DriveOp::ReadBlock).Moving(0);
    channel.ReadStatus();
    EXPECT_THAT(failure.events, ElementsAre("StatusRead"));
    EXPECT_EQ(channel.m_bLinkDown, 1);
    EXPECT_EQ(state.m_nSerial, 111);
}

TEST_F(Channel, ScanPassesOverADriveWhoseBlockHoldsNoStatusKey) {
    for (const NoRecordCase& c : kNoRecord) {
        auto r = std::make_unique<ChannelRig>();
        r->drives.AddDrive('E', DriveKind::Removable);
        r->drives.SetFile('E', "DATA.TXT", c.bytes);
        r->drives.AddMeter('F', MeterWithSerial(222));
        r->channel.ScanDrives();

        // The contrast with the same bytes on a taken meter: here no message is shown, because
        // nothing yet says that the disk is a meter.
        EXPECT_THAT(r->failure.events, IsEmpty()) << c.what;
        EXPECT_EQ(r->channel.m_bLinkDown, 0) << c.what;
        EXPECT_STREQ(r->channel.m_szRoot, "F:") << c.what;
        EXPECT_EQ(r->state.m_nSerial, 222) << c.what;
        ExpectCleanUse(r->drives, c.what);
    }
}

// --- where the command file may be created

TEST_F(Channel, OnlyTheScansPollMayCreateTheCommandFile) {
    drives.AddMeter('E', MeterWithSerial(111, 1));  // held: polled, passed over
    drives.AddMeter('F', MeterWithSerial(222));
    channel.ScanDrives();
    ASSERT_STREQ(channel.m_szRoot, "F:");
    EXPECT_TRUE(drives.HasFile('E', "ZATA.TXT"));
    EXPECT_TRUE(drives.HasFile('F', "ZATA.TXT"));
    std::size_t scanOpens = 0;
    for (const DriveCall& call : drives.Calls()) {
        if (call.op != DriveOp::OpenForWrite) continue;
        // mayCreate is what the channel asked for when it opened the file, so the rule is checked
        // even for an open that would have found the file there.
        EXPECT_TRUE(call.mayCreate) << call.target;
        ++scanOpens;
    }
    // One for the held meter at E and one for F. The count also guards the loop above, which would
    // pass if it met no open at all.
    EXPECT_EQ(scanOpens, 2u);

    drives.ClearLog();
    channel.SendCommand("l1");
    channel.ReadStatus();
    channel.SendCommand("S4");
    // Set by hand to show that the single attempt goes out with the link down, when SendCommand
    // and ReadStatus would do nothing.
    channel.m_bLinkDown = 1;
    EXPECT_TRUE(channel.TryCommandOnce("l0"));
    std::size_t laterOpens = 0;
    for (const DriveCall& call : drives.Calls()) {
        if (call.op != DriveOp::OpenForWrite) continue;
        EXPECT_FALSE(call.mayCreate) << call.target;
        ++laterOpens;
    }
    // l1, the poll's 2, S4 and l0. A poll opens the command file too, so it is bound by the same
    // rule.
    EXPECT_EQ(laterOpens, 4u);
    EXPECT_THAT(drives.CommandsWritten('F'), ElementsAre("2", "l1", "2", "S4", "l0"));
}

// A meter's disk that has gone (its mount detached) leaves its letter on an empty folder of
// the PC's own disk: every transfer there fails once, and nothing is written to it.
TEST_F(Channel, VanishedMeterIsOneFailedTransferAndGetsNoFile) {
    const struct {
        const char* what;
        // A plain function pointer is enough: the lambdas in the table capture nothing and are
        // handed the channel.
        void (*act)(DriveChannel&);
        const char* event;
    } cases[] = {
        {"a poll", [](DriveChannel& c) { c.ReadStatus(); }, "Command"},
        {"a command", [](DriveChannel& c) { c.SendCommand("V"); }, "Command"},
    };
    for (const auto& c : cases) {
        auto r = std::make_unique<ChannelRig>();
        ASSERT_TRUE(r->Connect('E', MeterWithSerial(111)));
        // Both files go but the letter stays, as with a folder left behind by a detached mount.
        // Opening for write with leave to create would put a file there.
        r->drives.RemoveFile('E', "DATA.TXT");
        r->drives.RemoveFile('E', "ZATA.TXT");
        c.act(r->channel);
        // The first call took the link down, so the second must neither reach the drive nor report
        // again; the one event below depends on it.
        c.act(r->channel);
        // This attempt ignores the link flag and does go to the drive, and must fail because it
        // may not create the missing file.
        EXPECT_FALSE(r->channel.TryCommandOnce("l0")) << c.what;

        // The poll reports "Command" as well, since it fails at its own command before it comes to
        // the read.
        EXPECT_THAT(r->failure.events, ElementsAre(c.event)) << c.what;
        EXPECT_EQ(r->channel.m_bLinkDown, 1) << c.what;
        EXPECT_FALSE(r->drives.HasFile('E', "ZATA.TXT")) << c.what;
        EXPECT_FALSE(r->drives.HasFile('E', "DATA.TXT")) << c.what;
        ExpectCleanUse(r->drives, c.what);
    }
}

// --- one attempt after a failure

TEST_F(Channel, CommandTriedOnceReachesOnlyTheTakenMeterWhateverTheFlag) {
    ConnectMeterAtE(111);
    drives.Fail('E', DriveOp::OpenForWrite).Times(1);
    channel.SendCommand("S1");
    ASSERT_THAT(failure.events, ElementsAre("Command"));
    drives.ClearLog();

    EXPECT_TRUE(channel.TryCommandOnce("l0"));
    // A success does not bring the link back: the attempt sends one command and leaves the channel
    // as failed as it was.
    EXPECT_EQ(channel.m_bLinkDown, 1);
    EXPECT_THAT(drives.CallLog(), ElementsAre("OpenForWrite E:ZATA.TXT",
                                              "WriteBlock E:ZATA.TXT 512", "Close E:ZATA.TXT"));
    EXPECT_THAT(drives.CommandsWritten('E'), ElementsAre("2", "l0"));
    // This route borrows the path in the same way and must give the D back too.
    EXPECT_STREQ(channel.m_szDataPath, "E:DATA.TXT");

    drives.Fail('E', DriveOp::WriteBlock).Times(1).Moving(100);
    EXPECT_FALSE(channel.TryCommandOnce("a"));
    // The list still holds the one event from the first command; the false result is the caller's
    // only sign of the short write.
    EXPECT_THAT(failure.events, ElementsAre("Command")) << "nothing is reported";
}

TEST_F(Channel, CommandTriedOnceWithoutATakenMeterTouchesNoDrive) {
    const struct {
        const char* what;
        void (*prepare)(ChannelRig&);
    } cases[] = {
        {"before the scan", [](ChannelRig&) {}},
        {"after a scan that took no meter",
         [](ChannelRig& r) {
             // A held meter is parsed and polled but not taken, so there is no drive the attempt
             // could rightly write to.
             r.drives.AddMeter('E', MeterWithSerial(111, 1));
             r.channel.ScanDrives();
         }},
        {"after the scan's poll failed",
         [](ChannelRig& r) {
             r.drives.AddMeter('E', MeterWithSerial(111));
             r.drives.Fail('E', DriveOp::ReadBlock);
             r.channel.ScanDrives();
         }},
        {"after the transfer block was released",
         [](ChannelRig& r) {
             r.drives.AddMeter('E', MeterWithSerial(111));
             r.channel.ScanDrives();
             r.channel.ReleaseIoBlock();
         }},
    };
    for (const auto& c : cases) {
        auto r = std::make_unique<ChannelRig>();
        c.prepare(*r);
        // Drops the calls of the scan in the preparation, so what remains was made by the attempt
        // itself.
        r->drives.ClearLog();
        EXPECT_FALSE(r->channel.TryCommandOnce("l0")) << c.what;
        EXPECT_THAT(r->drives.Calls(), IsEmpty()) << c.what;
        ExpectCleanUse(r->drives, c.what);
    }
}

// --- memory

TEST(AlignedBlock, IsPageAlignedAndZeroFilled) {
    const AlignedBlock block = AlignedBlock::Allocate();
    ASSERT_TRUE(block);
    // The same alignment the fake demands of memory handed to a transfer.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % 4096, 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.get()), kBlockSize),
              std::string(kBlockSize, '\0'));
}

TEST(AlignedBlock, ReceiveBlockOfAChannelOnTheHeapIsPageAligned) {
    DeviceState state;
    FakeDrives drives;
    RecordingFailureHandler failure;
    auto channel = std::make_unique<DriveChannel>(state, drives, failure);
    // Holds from construction on, without a scan: the receive block is there before the transfer
    // block is allocated.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(channel->ReceivedBlock()) % 4096, 0u);
}

// A platform's own page allocator (VirtualAlloc on Windows): the channel takes its block at
// the scan and gives it back through the platform's release exactly once, when the exit
// action releases it.
alignas(4096) unsigned char g_platformPage[4096];
// The allocator and the release are plain functions with no object to report to, so they leave
// their traces in globals, which the test resets before use.
int g_platformAllocations = 0;
std::vector<unsigned char*> g_platformReleases;

// Notes the call and frees nothing, since the page is static memory.
void ReleasePlatformPage(unsigned char* memory) {
    g_platformReleases.push_back(memory);
}

AlignedBlock AllocatePlatformPage() {
    ++g_platformAllocations;
    // Hands out the same page each time, so the test must not have two of these blocks alive at
    // once.
    return AlignedBlock(g_platformPage, &ReleasePlatformPage);
}

TEST(AlignedBlock, APlatformsBlockGoesBackThroughItsOwnReleaseOnce) {
    g_platformAllocations = 0;
    g_platformReleases.clear();
    {
        // The inner scope destroys the channel before the count is looked at again. Being declared
        // last it goes first, while the state, drives and handler it refers to still exist.
        DeviceState state;
        FakeDrives drives;
        RecordingFailureHandler failure;
        auto channel =
            std::make_unique<DriveChannel>(state, drives, failure, &AllocatePlatformPage);
        drives.AddMeter('E', MeterWithSerial(111));
        channel->ScanDrives();
        ASSERT_EQ(channel->m_bLinkDown, 0);
        EXPECT_EQ(channel->IoBlock(), g_platformPage);
        // One allocation serves both the probe and the poll of the scan.
        EXPECT_EQ(g_platformAllocations, 1);
        EXPECT_THAT(g_platformReleases, IsEmpty()) << "kept while the link is up";

        channel->ReleaseIoBlock();
        // The release happens at this call and does not wait for the channel's end.
        EXPECT_THAT(g_platformReleases, ElementsAre(g_platformPage));
    }
    // ReleaseIoBlock must leave the channel's block empty, or the destructor would give the page
    // back a second time.
    EXPECT_EQ(g_platformReleases.size(), 1u) << "not released again with the channel";

    // A block handed on releases once, from its last owner.
    g_platformReleases.clear();
    {
        AlignedBlock first = AllocatePlatformPage();
        // The move empties first. At the end of the scope second is destroyed before it and
        // releases the page; first then has nothing to release, which keeps the count at one.
        AlignedBlock second = std::move(first);
        EXPECT_THAT(g_platformReleases, IsEmpty());
    }
    EXPECT_THAT(g_platformReleases, ElementsAre(g_platformPage));
}

}  // namespace
}  // namespace pelmar
