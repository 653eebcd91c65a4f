// The fake drives other suites lean on: faults strike the calls they name, commands read
// back only when whole, and wrong uses of the interface are caught.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "link/drive_channel.h"
#include "support/command_block_bytes.h"
#include "support/fake_drives.h"

namespace pelmar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes one command block to E's command file the way the channel does.
long WriteCommand(FakeDrives& drives, const AlignedBlock& block, const std::string& text) {
    const std::string bytes = CommandBlockBytes(text);
    // The copy takes kBlockSize bytes whatever the length of the command, so CommandBlockBytes has
    // to return at least that many.
    std::memcpy(block.get(), bytes.data(), kBlockSize);
    const auto file = drives.OpenForWrite("E:ZATA.TXT", CreateMode::CreateIfMissing);
    // -2 keeps a failed open apart from a failed write, which the fault cases expect as -1.
    if (file == DriveServices::kNoFile) return -2;
    const long moved = drives.WriteBlock(file, block.get(), kBlockSize);
    drives.Close(file);
    return moved;
}

// After(n) lets n calls through, then Times(m) strikes the next m, with -1 for no end. With after
// 2 and times 1, calls one and two move 512 bytes, the third gives -1 and the fourth moves 512
// again.
TEST(FakeDrives, FaultStrikesOnlyTheCallsItsWindowNames) {
    const struct {
        const char* what;
        int after;
        int times;
        std::vector<long> moved;
    } cases[] = {
        {"every call", 0, -1, {-1, -1, -1, -1}},
        {"after two calls", 2, -1, {512, 512, -1, -1}},
        {"one call only", 0, 1, {-1, 512, 512, 512}},
        {"the third call only", 2, 1, {512, 512, -1, 512}},
    };
    const AlignedBlock block = AlignedBlock::Allocate();
    for (const auto& c : cases) {
        // A new set of drives for each row, so that neither the calls counted nor a fault without
        // end carries over into the next one.
        FakeDrives drives;
        drives.AddDrive('E', DriveKind::Removable);
        drives.Fail('E', DriveOp::WriteBlock).After(c.after).Times(c.times);
        std::vector<long> moved;
        for (int i = 0; i < 4; ++i) moved.push_back(WriteCommand(drives, block, "S1"));
        EXPECT_EQ(moved, c.moved) << c.what;
    }
}

// Of four writes, S1 and S4 are whole, S2 stops after 20 bytes and S3 fails outright. The two
// broken ones must reach neither the command list nor the listener.
TEST(FakeDrives, OnlyWholeBlocksReadBackAsCommands) {
    FakeDrives drives;
    drives.AddDrive('E', DriveKind::Removable);
    const AlignedBlock block = AlignedBlock::Allocate();
    std::vector<std::string> heard;
    drives.OnCommand('E', [&](const std::string& command) { heard.push_back(command); });

    WriteCommand(drives, block, "S1");
    // Times(1) uses this fault up on S2, so the next Fail starts afresh for S3 and S4 meets no
    // fault at all.
    drives.Fail('E', DriveOp::WriteBlock).Times(1).Moving(20);
    WriteCommand(drives, block, "S2");
    drives.Fail('E', DriveOp::WriteBlock).Times(1);
    WriteCommand(drives, block, "S3");
    WriteCommand(drives, block, "S4");

    EXPECT_THAT(drives.CommandsWritten('E'), ElementsAre("S1", "S4"));
    EXPECT_THAT(heard, ElementsAre("S1", "S4"));
    // Attempts are counted here, not successes: the short block and the failed one are among the
    // four.
    EXPECT_EQ(drives.BlocksWritten('E').size(), 4u);
    // A fault that was asked for is not a wrong use by the caller.
    EXPECT_THAT(drives.Misuses(), IsEmpty());
}

TEST(FakeDrives, ShortReadMovesOnlyThatManyBytes) {
    FakeDrives drives;
    drives.AddMeter('E', "M123,");
    drives.Fail('E', DriveOp::ReadBlock).Moving(2);
    const AlignedBlock block = AlignedBlock::Allocate();
    const auto file = drives.OpenForRead("E:DATA.TXT");
    EXPECT_EQ(drives.ReadBlock(file, block.get(), kBlockSize), 2);
    drives.Close(file);
    // Three bytes are compared although two were moved: the third must still be the zero it was
    // before the read. The explicit length keeps that zero in the expected string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.get()), 3), std::string("M1\0", 3));
}

TEST(FakeDrives, WrongUsesOfTheInterfaceAreRecorded) {
    FakeDrives drives;
    drives.AddMeter('E', "M1,");
    const AlignedBlock block = AlignedBlock::Allocate();
    const auto file = drives.OpenForRead("E:DATA.TXT");
    // This read breaks two rules at once, an address off its alignment and a count that is no
    // whole block. The write after it uses a file opened for reading, and the second Close a file
    // already closed.
    drives.ReadBlock(file, block.get() + 1, 16);
    drives.WriteBlock(file, block.get(), kBlockSize);
    drives.Close(file);
    drives.Close(file);

    EXPECT_EQ(drives.Misuses().size(), 3u);
    // The second Close must not be counted again, or the number would fall below zero.
    EXPECT_EQ(drives.OpenFileCount(), 0);
}

TEST(FakeDrives, PathsNameALetterAndAFileAtItsTop) {
    FakeDrives drives;
    drives.AddMeter('E', "M1,");
    const struct {
        const char* path;
        bool opens;
    } cases[] = {
        {"E:DATA.TXT", true},  {"F:DATA.TXT", false}, {"E:", false},
        {"E:data.txt", false}, {"EDATA.TXT", false},  {"", false},
    };
    // "E:data.txt" does not open because names are matched with their case, and "F:DATA.TXT"
    // because no drive F was added.
    for (const auto& c : cases) {
        const auto file = drives.OpenForRead(c.path);
        EXPECT_EQ(file != DriveServices::kNoFile, c.opens) << c.path;
        if (file != DriveServices::kNoFile) drives.Close(file);
    }
    EXPECT_EQ(drives.KindOfDrive("E:"), DriveKind::Removable);
    EXPECT_EQ(drives.KindOfDrive("E"), DriveKind::NoRoot);
    EXPECT_EQ(drives.KindOfDrive("Q:"), DriveKind::NoRoot);
}

}  // namespace
}  // namespace pelmar
