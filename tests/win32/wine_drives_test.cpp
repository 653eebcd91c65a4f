// The Win32 drive services on real Wine drives (made by wine_drives.sh): the kind of each
// letter, uncached transfers at a drive's root, and the channel on them. Wine does not
// enforce what uncached transfers demand of a buffer; the services do, here too.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "device/device_state.h"
#include "link/drive_channel.h"
#include "platform/win32/win32_drive_services.h"
#include "platform/win32/win32_transfer_block.h"
#include "support/recording_failure_handler.h"
#include "support/status_record_text.h"

namespace pelmar {
namespace {

// The files are written and read back with plain stdio, not with the code under test.
void WriteFileAt(const char* path, const std::string& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

std::string ReadFileAt(const char* path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path, "rb")) {
        char chunk[1024];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
        std::fclose(f);
    }
    return bytes;
}

bool Exists(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// Bytes that show where each one came from.
std::string Pattern(std::size_t size, char first) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(first + i % 23);
    return bytes;
}

class WineDrives : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(GetDriveTypeW(L"R:\\"), UINT{DRIVE_REMOVABLE})
            << "run through wine_drives.sh, which maps R: as a removable drive";
        for (const char* name : {"R:\\DATA.TXT", "R:\\ZATA.TXT"}) DeleteFileA(name);
        block = VirtualAllocBlock();
        ASSERT_TRUE(block);
    }

    Win32DriveServices drives;
    AlignedBlock block;
};

TEST_F(WineDrives, EachLetterHasTheKindItsPrefixGivesIt) {
    const struct {
        const char* root;
        DriveKind kind;
    } cases[] = {
        {"R:", DriveKind::Removable}, {"F:", DriveKind::Fixed},  {"O:", DriveKind::Optical},
        {"N:", DriveKind::Remote},    {"Q:", DriveKind::NoRoot},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drives.KindOfDrive(c.root), c.kind) << c.root;
    }
}

TEST_F(WineDrives, AReadTakesTheFirst512BytesOfTheFile) {
    const std::string content = Pattern(1300, 'a');
    WriteFileAt("R:\\DATA.TXT", content);
    const DriveServices::FileHandle file = drives.OpenForRead("R:DATA.TXT");
    ASSERT_NE(file, DriveServices::kNoFile);
    EXPECT_TRUE(drives.QuerySize(file));
    EXPECT_EQ(drives.ReadBlock(file, block.get(), kBlockSize), 512);
    drives.Close(file);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block.get()), kBlockSize),
              content.substr(0, kBlockSize));
}

TEST_F(WineDrives, AWritePutsExactly512BytesAtTheStart) {
    const std::string sent = Pattern(kBlockSize, 'A');
    std::copy(sent.begin(), sent.end(), block.get());

    // A new command file holds the one block and nothing else.
    DriveServices::FileHandle file = drives.OpenForWrite("R:ZATA.TXT", CreateMode::CreateIfMissing);
    ASSERT_NE(file, DriveServices::kNoFile);
    EXPECT_EQ(drives.WriteBlock(file, block.get(), kBlockSize), 512);
    drives.Close(file);
    EXPECT_EQ(ReadFileAt("R:\\ZATA.TXT"), sent);

    // An older, longer file gets its first 512 bytes replaced; the rest is the meter's.
    const std::string older = Pattern(900, 'k');
    WriteFileAt("R:\\ZATA.TXT", older);
    file = drives.OpenForWrite("R:ZATA.TXT", CreateMode::ExistingOnly);
    ASSERT_NE(file, DriveServices::kNoFile);
    EXPECT_EQ(drives.WriteBlock(file, block.get(), kBlockSize), 512);
    drives.Close(file);
    EXPECT_EQ(ReadFileAt("R:\\ZATA.TXT"), sent + older.substr(kBlockSize));
}

TEST_F(WineDrives, AMissingFileOrAFolderIsRefused) {
    EXPECT_EQ(drives.OpenForRead("R:DATA.TXT"), DriveServices::kNoFile);
    EXPECT_EQ(drives.OpenForWrite("R:ZATA.TXT", CreateMode::ExistingOnly), DriveServices::kNoFile);
    EXPECT_FALSE(Exists("R:\\ZATA.TXT")) << "no command file left behind";

    ASSERT_TRUE(CreateDirectoryA("R:\\DIR.TXT", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    EXPECT_EQ(drives.OpenForRead("R:DIR.TXT"), DriveServices::kNoFile);
    EXPECT_EQ(drives.OpenForWrite("R:DIR.TXT", CreateMode::CreateIfMissing),
              DriveServices::kNoFile);
    EXPECT_EQ(drives.OpenForWrite("R:DIR.TXT", CreateMode::ExistingOnly), DriveServices::kNoFile);
    RemoveDirectoryA("R:\\DIR.TXT");
}

// Wine would move these; Windows would refuse them with ERROR_INVALID_PARAMETER.
TEST_F(WineDrives, AMisalignedOrShortBlockMovesNothing) {
    const std::string older = Pattern(kBlockSize, 'm');
    WriteFileAt("R:\\ZATA.TXT", older);
    const DriveServices::FileHandle file =
        drives.OpenForWrite("R:ZATA.TXT", CreateMode::ExistingOnly);
    ASSERT_NE(file, DriveServices::kNoFile);
    EXPECT_EQ(drives.WriteBlock(file, block.get() + 16, kBlockSize), -1);
    EXPECT_EQ(drives.WriteBlock(file, block.get(), 100), -1);
    drives.Close(file);
    EXPECT_EQ(ReadFileAt("R:\\ZATA.TXT"), older);
}

// The channel on the real drives: the meter is the removable drive, however many fixed,
// optical and remote drives hold a free meter's file; a short status file afterwards reads
// as its bytes and zeros, not as the rest of the previous block.
TEST_F(WineDrives, TheChannelTakesTheRemovableDriveAndZeroFillsAShortRead) {
    const std::string status = StatusRecord::Full().Text();
    for (const char* decoy : {"F:\\DATA.TXT", "O:\\DATA.TXT", "N:\\DATA.TXT"}) {
        WriteFileAt(decoy, status);
    }
    WriteFileAt("R:\\DATA.TXT", status + std::string(600, '#'));
    DeviceState state;
    RecordingFailureHandler failure;
    auto channel = std::make_unique<DriveChannel>(state, drives, failure, &VirtualAllocBlock);

    channel->ScanDrives();
    ASSERT_EQ(channel->m_bLinkDown, 0);
    EXPECT_STREQ(channel->m_szRoot, "R:");
    for (const char* decoy : {"F:\\ZATA.TXT", "O:\\ZATA.TXT", "N:\\ZATA.TXT"}) {
        EXPECT_FALSE(Exists(decoy)) << decoy << ": no command to a drive of another kind";
    }
    EXPECT_EQ(ReadFileAt("R:\\ZATA.TXT").substr(0, 15), std::string("COMMANDLINE:2\r\0", 15));

    const std::string shortStatus = "l0,";
    WriteFileAt("R:\\DATA.TXT", shortStatus);
    channel->ReadStatus();
    EXPECT_EQ(channel->m_bLinkDown, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(channel->ReceivedBlock()), kBlockSize),
              shortStatus + std::string(kBlockSize - shortStatus.size(), '\0'));
    EXPECT_TRUE(failure.events.empty());
    for (const char* decoy : {"F:\\DATA.TXT", "O:\\DATA.TXT", "N:\\DATA.TXT"}) DeleteFileA(decoy);
}

// The real mutexes of this Wine machine: two panels, one drive.
TEST_F(WineDrives, OnlyOnePanelAtATimeClaimsTheDrive) {
    Win32DriveServices first;
    Win32DriveServices second;
    ASSERT_EQ(first.ClaimDrive("R:"), DriveClaim::Claimed);
    EXPECT_EQ(second.ClaimDrive("R:"), DriveClaim::HeldElsewhere);
    first.ReleaseDrive();
    EXPECT_EQ(second.ClaimDrive("R:"), DriveClaim::Claimed);
    EXPECT_EQ(first.ClaimDrive("R:"), DriveClaim::HeldElsewhere);
}

}  // namespace
}  // namespace pelmar
