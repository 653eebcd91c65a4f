// The Win32 drive services through their system-call seam: which paths and flags reach
// CreateFileW, which files are refused after the open, and that every block reaching
// ReadFile and WriteFile is page-aligned and 512 bytes long, as Windows demands of
// uncached transfers (Wine does not, so only this seam shows it).
#include "platform/win32/win32_drive_services.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "device/device_state.h"
#include "fake_file_api.h"
#include "link/drive_channel.h"
#include "platform/win32/win32_transfer_block.h"
#include "support/recording_failure_handler.h"
#include "support/status_record_text.h"

namespace pelmar {
namespace {

// Tests compare an open's flags with this by equality, so an extra flag fails as much as a missing
// one. The first flag bypasses the system's cache; the second opens a link itself instead of its
// target, which is what lets its attributes show that it is a link.
constexpr DWORD kUncachedOwnEntry = FILE_FLAG_NO_BUFFERING | FILE_FLAG_OPEN_REPARSE_POINT;

// A multiple of 4096 is also a multiple of 512, so this is stricter than sector alignment: an
// address ending in 0x200 is on a sector boundary but gives 512 here and is refused.
bool PageAligned(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 4096 == 0;
}

// GoogleTest builds a new fixture for each test, so the fake's files, settings and recorded calls
// never carry over from one test to the next.
class Win32Drives : public ::testing::Test {
protected:
    // Must stay declared before drives: members are built in this order and destroyed in reverse,
    // so the fake is ready when Api() is called and outlives the services that use it.
    FakeFileApi fake;
    Win32DriveServices drives{fake.Api()};
};

// The mapping is not one to one: a RAM disk counts as fixed, and 77, which is no drive type of
// Windows, falls back to Unknown like DRIVE_UNKNOWN itself.
TEST_F(Win32Drives, EachSystemDriveTypeIsItsKind) {
    const struct {
        UINT type;
        DriveKind kind;
    } cases[] = {
        {DRIVE_REMOVABLE, DriveKind::Removable}, {DRIVE_FIXED, DriveKind::Fixed},
        {DRIVE_RAMDISK, DriveKind::Fixed},       {DRIVE_REMOTE, DriveKind::Remote},
        {DRIVE_CDROM, DriveKind::Optical},       {DRIVE_NO_ROOT_DIR, DriveKind::NoRoot},
        {DRIVE_UNKNOWN, DriveKind::Unknown},     {77, DriveKind::Unknown},
    };
    for (const auto& c : cases) {
        fake.driveTypes['E'] = c.type;
        // Without this the queries of earlier cases would add up and the count of one below would
        // fail from the second case on.
        fake.driveQueries.clear();
        EXPECT_EQ(drives.KindOfDrive("E:"), c.kind) << "drive type " << c.type;
        // The system wants the root with its backslash.
        ASSERT_EQ(fake.driveQueries.size(), 1u);
        EXPECT_EQ(fake.driveQueries[0], L"E:\\");
    }
}

TEST_F(Win32Drives, ARootThatIsNotALetterAndAColonIsNoDriveAndAsksNothing) {
    // The fake would call these letters removable if asked, so a NoRoot below can come only from
    // the check of the root's text, not from a drive that is absent.
    fake.driveTypes['E'] = DRIVE_REMOVABLE;
    // Only the scan's letters, upper case, are drives here.
    fake.driveTypes['C'] = DRIVE_REMOVABLE;
    fake.driveTypes['e'] = DRIVE_REMOVABLE;
    // The roots cover a missing colon, extra characters, a digit, no letter at all and a byte
    // outside ASCII. "C:" and "A:" are well formed and still refused, so the shape alone does not
    // decide.
    for (const char* root : {"", "E", "E:\\", "E:x", "EE:", "1:", ":", "\xC4:", "C:", "A:", "e:"}) {
        EXPECT_EQ(drives.KindOfDrive(root), DriveKind::NoRoot) << '"' << root << '"';
    }
    EXPECT_EQ(drives.KindOfDrive(nullptr), DriveKind::NoRoot);
    // Checked once after the loop and the null root, so it covers them all: a single query for any
    // of them would be left in the list.
    EXPECT_TRUE(fake.driveQueries.empty());
}

// "X:NAME" names NAME in the process's current folder on X; the meter's files lie at the
// root, so the open must say "X:\NAME".
TEST_F(Win32Drives, ADrivePathIsOpenedAtTheDrivesRoot) {
    const struct {
        const char* path;
        const wchar_t* opened;
    } cases[] = {
        {"E:DATA.TXT", L"E:\\DATA.TXT"},
        {"D:ZATA.TXT", L"D:\\ZATA.TXT"},
        {"Z:A", L"Z:\\A"},
    };
    for (const auto& c : cases) {
        fake.opens.clear();
        // The fake holds no files here, so the returned handle is ignored; what counts is the path
        // of the attempted open.
        drives.OpenForRead(c.path);
        ASSERT_EQ(fake.opens.size(), 1u) << c.path;
        EXPECT_EQ(fake.opens[0].path, c.opened) << c.path;
    }
}

TEST_F(Win32Drives, APathOutsideTheDrivesTopIsRefusedBeforeAnyOpen) {
    // The file exists, so "E:\DATA.TXT" below is refused for its form and not because nothing is
    // there. Callers pass "E:DATA.TXT"; adding the backslash is the services' work.
    fake.files[L"E:\\DATA.TXT"] = FakeFile{"x"};
    // Besides paths lacking a drive or a name, the list holds separators, dot names, a stream
    // suffix, wildcards, a space, a tab, bytes outside ASCII, and drive letters that are refused
    // even with a good name.
    for (const char* path :
         {"", "E:", "E", "EDATA.TXT", "1:DATA.TXT", "E:\\DATA.TXT", "E:/DATA.TXT", "E:..", "E:.",
          "E:SUB\\DATA.TXT", "E:SUB/DATA.TXT", "E:DATA.TXT:stream", "E:DATA?.TXT", "E:DA*A.TXT",
          "E:DATA .TXT", "E:\xD0\x94.TXT", "E:DATA\tTXT", "C:DATA.TXT", "e:DATA.TXT"}) {
        EXPECT_EQ(drives.OpenForRead(path), DriveServices::kNoFile) << '"' << path << '"';
        // CreateIfMissing is the more telling mode: a path that slipped through could create a
        // file instead of merely failing to find one.
        EXPECT_EQ(drives.OpenForWrite(path, CreateMode::CreateIfMissing), DriveServices::kNoFile)
            << '"' << path << '"';
    }
    EXPECT_EQ(drives.OpenForRead(nullptr), DriveServices::kNoFile);
    EXPECT_TRUE(fake.opens.empty());
}

TEST_F(Win32Drives, EachOpenAsksForItsAccessSharingAndCreationUncachedOnTheEntryItself) {
    fake.files[L"E:\\DATA.TXT"] = FakeFile{"x"};
    // Present from the start, so the OPEN_EXISTING row succeeds by itself and does not depend on
    // the OPEN_ALWAYS row having created the file.
    fake.files[L"E:\\ZATA.TXT"] = FakeFile{};
    const struct {
        const char* what;
        // A lambda without captures converts to a plain function pointer, so each row can carry
        // its own call; the services have to come in as the argument.
        DriveServices::FileHandle (*open)(Win32DriveServices&);
        DWORD access, share, disposition;
    } cases[] = {
        {"data file", [](Win32DriveServices& d) { return d.OpenForRead("E:DATA.TXT"); },
         GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING},
        {"first command",
         [](Win32DriveServices& d) {
             return d.OpenForWrite("E:ZATA.TXT", CreateMode::CreateIfMissing);
         },
         GENERIC_WRITE, FILE_SHARE_WRITE, OPEN_ALWAYS},
        {"later command",
         [](Win32DriveServices& d) {
             return d.OpenForWrite("E:ZATA.TXT", CreateMode::ExistingOnly);
         },
         GENERIC_WRITE, FILE_SHARE_WRITE, OPEN_EXISTING},
    };
    for (const auto& c : cases) {
        fake.opens.clear();
        const DriveServices::FileHandle file = c.open(drives);
        EXPECT_NE(file, DriveServices::kNoFile) << c.what;
        ASSERT_EQ(fake.opens.size(), 1u) << c.what;
        EXPECT_EQ(fake.opens[0].access, c.access) << c.what;
        EXPECT_EQ(fake.opens[0].share, c.share) << c.what;
        EXPECT_EQ(fake.opens[0].disposition, c.disposition) << c.what;
        EXPECT_EQ(fake.opens[0].flags, kUncachedOwnEntry) << c.what;
        drives.Close(file);
    }
    // The fake's open holds the handles still open, while opens is the log of calls; the loop
    // clears the log but never the handles, so this covers all three cases.
    EXPECT_TRUE(fake.open.empty()) << "every handle closed";
}

TEST_F(Win32Drives, ACommandFileOpenedExistingOnlyIsNotCreated) {
    EXPECT_EQ(drives.OpenForWrite("E:ZATA.TXT", CreateMode::ExistingOnly), DriveServices::kNoFile);
    // Looked up with count because operator[] would itself insert the missing entry.
    EXPECT_EQ(fake.files.count(L"E:\\ZATA.TXT"), 0u);
}

// A folder, a link, a device or pipe at the data file's name carries no meter's block.
TEST_F(Win32Drives, OnlyARegularFileIsKeptOpen) {
    const struct {
        const char* what;
        FakeFile file;
        // Makes the fake's file information call fail. A file whose attributes cannot be read is
        // refused, even though the rest of this row describes a regular one.
        bool informationFails;
        bool kept;
    } cases[] = {
        {"regular file", {"x", FILE_ATTRIBUTE_NORMAL, FILE_TYPE_DISK}, false, true},
        {"archive bit", {"x", FILE_ATTRIBUTE_ARCHIVE, FILE_TYPE_DISK}, false, true},
        {"read-only file", {"x", FILE_ATTRIBUTE_READONLY, FILE_TYPE_DISK}, false, true},
        {"folder", {"", FILE_ATTRIBUTE_DIRECTORY, FILE_TYPE_DISK}, false, false},
        {"reparse point", {"x", FILE_ATTRIBUTE_REPARSE_POINT, FILE_TYPE_DISK}, false, false},
        {"folder link",
         {"", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, FILE_TYPE_DISK},
         false,
         false},
        {"pipe", {"", FILE_ATTRIBUTE_NORMAL, FILE_TYPE_PIPE}, false, false},
        {"character device", {"", FILE_ATTRIBUTE_NORMAL, FILE_TYPE_CHAR}, false, false},
        {"unknown type", {"", FILE_ATTRIBUTE_NORMAL, FILE_TYPE_UNKNOWN}, false, false},
        {"no file information", {"x", FILE_ATTRIBUTE_NORMAL, FILE_TYPE_DISK}, true, false},
    };
    for (const auto& c : cases) {
        fake.files[L"E:\\DATA.TXT"] = c.file;
        fake.failInformation = c.informationFails;
        // Restarts the log so that the two closes expected of a refused case are its own: one for
        // the read handle and one for the write handle.
        fake.closed.clear();
        const DriveServices::FileHandle read = drives.OpenForRead("E:DATA.TXT");
        // Opened while the read handle is still held, so a kept file has two live handles at once
        // and both must be closed before the check at the end of the loop.
        const DriveServices::FileHandle write =
            drives.OpenForWrite("E:DATA.TXT", CreateMode::CreateIfMissing);
        if (c.kept) {
            EXPECT_NE(read, DriveServices::kNoFile) << c.what;
            EXPECT_NE(write, DriveServices::kNoFile) << c.what;
            EXPECT_TRUE(fake.closed.empty()) << c.what;
            drives.Close(read);
            drives.Close(write);
        } else {
            EXPECT_EQ(read, DriveServices::kNoFile) << c.what;
            EXPECT_EQ(write, DriveServices::kNoFile) << c.what;
            // The open itself succeeded in these cases and the refusal came afterwards, so the
            // services own a handle the caller never sees and must close it themselves.
            EXPECT_EQ(fake.closed.size(), 2u) << c.what << ": each refused handle closed";
        }
        EXPECT_TRUE(fake.open.empty()) << c.what;
    }
}

TEST_F(Win32Drives, BlocksOutsideWholeSectorsNeverReachTheSystem) {
    fake.files[L"E:\\DATA.TXT"] = FakeFile{std::string(512, 'x')};
    const AlignedBlock block = VirtualAllocBlock();
    ASSERT_TRUE(block);
    const DriveServices::FileHandle file = drives.OpenForRead("E:DATA.TXT");
    // Both address and length must fit. The address 256 bytes in fails despite its full length,
    // and 600 fails although it exceeds a sector, being 512 plus 88.
    const struct {
        const char* what;
        unsigned char* buffer;
        std::size_t size;
    } refused[] = {
        {"misaligned", block.get() + 8, 512},
        {"half a sector off", block.get() + 256, 512},
        {"short", block.get(), 511},
        {"not whole sectors", block.get(), 600},
        {"empty", block.get(), 0},
        {"no buffer", nullptr, 512},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(drives.ReadBlock(file, c.buffer, c.size), -1) << c.what;
        // The handle was opened for reading, but that is not why this gives -1:
        // TransfersReportWhatTheSystemMoved writes 512 bytes through such a handle. The block's
        // shape decides.
        EXPECT_EQ(drives.WriteBlock(file, c.buffer, c.size), -1) << c.what;
    }
    EXPECT_TRUE(fake.reads.empty());
    EXPECT_TRUE(fake.writes.empty());
    // The counter-check: the same handle with a proper block works, so the refusals above were not
    // due to the handle.
    EXPECT_EQ(drives.ReadBlock(file, block.get(), 512), 512);
    drives.Close(file);
}

TEST_F(Win32Drives, TransfersReportWhatTheSystemMoved) {
    fake.files[L"E:\\DATA.TXT"] = FakeFile{"short"};
    const AlignedBlock block = VirtualAllocBlock();
    const DriveServices::FileHandle file = drives.OpenForRead("E:DATA.TXT");
    // The count is what was moved, not what was asked: 512 requested, the 5 bytes of "short"
    // returned. A caller must compare it with the block size to notice a short transfer.
    EXPECT_EQ(drives.ReadBlock(file, block.get(), 512), 5) << "a short file";
    fake.failReads = true;
    EXPECT_EQ(drives.ReadBlock(file, block.get(), 512), -1);
    EXPECT_EQ(drives.WriteBlock(file, block.get(), 512), 512);
    // The fake's write call now succeeds but reports 100 bytes. That differs from a failure, so
    // the number is handed on instead of -1.
    fake.writeMoves = 100;
    EXPECT_EQ(drives.WriteBlock(file, block.get(), 512), 100) << "a short write, told as such";
    // writeMoves is still 100 here, so the -1 shows that a failed call outranks the byte count.
    fake.failWrites = true;
    EXPECT_EQ(drives.WriteBlock(file, block.get(), 512), -1);
    drives.Close(file);
}

TEST_F(Win32Drives, ASizeQueryFailsOnlyWhenTheSystemSaysSo) {
    fake.files[L"E:\\DATA.TXT"] = FakeFile{"x"};
    const DriveServices::FileHandle file = drives.OpenForRead("E:DATA.TXT");
    EXPECT_TRUE(drives.QuerySize(file));
    fake.sizeError = ERROR_ACCESS_DENIED;
    EXPECT_FALSE(drives.QuerySize(file));
    drives.Close(file);
    // Both queries reached the system once, so the failing one was not tried again.
    EXPECT_EQ(fake.sizeQueries, 2);
}

TEST_F(Win32Drives, AHandleItDidNotGiveOutIsNeverPassedOn) {
    fake.files[L"E:\\DATA.TXT"] = FakeFile{"x"};
    const AlignedBlock block = VirtualAllocBlock();
    const DriveServices::FileHandle file = drives.OpenForRead("E:DATA.TXT");
    // A value the services never returned. They have to compare it with the handles they gave out,
    // since the number alone does not show that it is foreign.
    const DriveServices::FileHandle stray = file + 4;
    EXPECT_FALSE(drives.QuerySize(stray));
    EXPECT_EQ(drives.ReadBlock(stray, block.get(), 512), -1);
    EXPECT_EQ(drives.WriteBlock(stray, block.get(), 512), -1);
    drives.Close(stray);
    // Closing the result of a failed open does nothing, so callers need not test for kNoFile
    // first.
    drives.Close(DriveServices::kNoFile);
    EXPECT_EQ(fake.sizeQueries, 0);
    EXPECT_TRUE(fake.reads.empty() && fake.writes.empty() && fake.closed.empty());
    drives.Close(file);
    // Windows reuses handle values, so passing a second close on could close something opened
    // since. The services forget a handle at its first close.
    drives.Close(file);
    EXPECT_EQ(fake.closed.size(), 1u) << "a second close passes nothing on";
}

// Each failure names the file as opened and says why, for the link's diagnostics.
TEST_F(Win32Drives, EachFailureIsToldWithItsFileAndReason) {
    const AlignedBlock block = VirtualAllocBlock();
    const struct {
        const char* what;
        long (*act)(Win32DriveServices&, FakeFileApi&, unsigned char*);
        // The start of the expected message, not all of it. Rows ending in a colon and a space
        // check the file's name and leave the reason after it open.
        const char* told;
    } cases[] = {
        {"a path outside the top",
         [](Win32DriveServices& d, FakeFileApi&, unsigned char*) {
             return static_cast<long>(d.OpenForRead("E:SUB\\DATA.TXT"));
         },
         "E:SUB\\DATA.TXT: not a file at the top of a drive"},
        {"a missing file",
         [](Win32DriveServices& d, FakeFileApi&, unsigned char*) {
             return static_cast<long>(d.OpenForRead("E:GONE.TXT"));
         },
         "E:\\GONE.TXT: "},
        {"a folder",
         [](Win32DriveServices& d, FakeFileApi& f, unsigned char*) {
             f.files[L"E:\\DIR.TXT"] = FakeFile{"", FILE_ATTRIBUTE_DIRECTORY, FILE_TYPE_DISK};
             return static_cast<long>(d.OpenForRead("E:DIR.TXT"));
         },
         "E:\\DIR.TXT: a folder, not a file"},
        {"a reparse point",
         [](Win32DriveServices& d, FakeFileApi& f, unsigned char*) {
             f.files[L"E:\\LINK.TXT"] = FakeFile{"", FILE_ATTRIBUTE_REPARSE_POINT, FILE_TYPE_DISK};
             return static_cast<long>(d.OpenForRead("E:LINK.TXT"));
         },
         "E:\\LINK.TXT: a link (reparse point), not a file"},
        {"a pipe",
         [](Win32DriveServices& d, FakeFileApi& f, unsigned char*) {
             f.files[L"E:\\PIPE.TXT"] = FakeFile{"", FILE_ATTRIBUTE_NORMAL, FILE_TYPE_PIPE};
             return static_cast<long>(d.OpenForRead("E:PIPE.TXT"));
         },
         "E:\\PIPE.TXT: not a disk file"},
        {"a misaligned block",
         [](Win32DriveServices& d, FakeFileApi& f, unsigned char* b) {
             f.files[L"E:\\DATA.TXT"] = FakeFile{"x"};
             const DriveServices::FileHandle file = d.OpenForRead("E:DATA.TXT");
             const long moved = d.ReadBlock(file, b + 4, 512);
             // Closing before the message is read also shows that a successful close leaves the
             // last failure in place.
             d.Close(file);
             return moved;
         },
         "E:\\DATA.TXT: block not in whole sectors"},
        {"a failed write",
         [](Win32DriveServices& d, FakeFileApi& f, unsigned char* b) {
             f.files[L"E:\\ZATA.TXT"] = FakeFile{};
             // Stays set for the rows that follow, because the fake is shared by the whole table;
             // a row that needs a working write would have to reset it.
             f.failWrites = true;
             const DriveServices::FileHandle file =
                 d.OpenForWrite("E:ZATA.TXT", CreateMode::ExistingOnly);
             const long moved = d.WriteBlock(file, b, 512);
             d.Close(file);
             return moved;
         },
         "E:\\ZATA.TXT: "},
        {"a stray handle",
         [](Win32DriveServices& d, FakeFileApi&, unsigned char*) {
             return static_cast<long>(d.QuerySize(0x7777));
         },
         "not an open file"},
    };
    for (const auto& c : cases) {
        // New services for each row, so a message left by an earlier failure cannot satisfy a
        // later one.
        Win32DriveServices fresh(fake.Api());
        // One bound serves all rows: a failed QuerySize is false, hence 0, while a failed transfer
        // gives -1.
        EXPECT_LE(c.act(fresh, fake, block.get()), 0) << c.what;
        // rfind with position 0 tries a match only at the start, so it gives 0 when the message
        // begins with the expected text and npos otherwise.
        EXPECT_EQ(fresh.LastFailure().rfind(c.told, 0), 0u)
            << c.what << ": told \"" << fresh.LastFailure() << '"';
    }
}

// The claim on a meter's drive: a mutex of the machine named after the volume's serial
// number (or the letter where the volume tells none), refused when another panel made it.
TEST_F(Win32Drives, AClaimIsAMachineMutexNamedAfterTheVolume) {
    // The serial number 0x1234ABCD set below appears in the name as upper-case hexadecimal digits.
    const std::wstring byVolume = L"Global\\pelmar-meter-volume-1234ABCD";
    const std::wstring byLetter = L"Global\\pelmar-meter-drive-F";
    const struct {
        const char* what;
        const char* root;
        void (*setUp)(FakeFileApi&, const std::wstring&);
        // A reference to one of the two names above, which outlive the table; a temporary text
        // written into a row would not be a safe replacement once this is changed to a pointer or
        // view.
        const std::wstring& name;
        DriveClaim claim;
    } cases[] = {
        {"free", "E:", [](FakeFileApi&, const std::wstring&) {}, byVolume, DriveClaim::Claimed},
        {"another panel holds it",
         "E:", [](FakeFileApi& f, const std::wstring& n) { f.otherMutexes.insert(n); }, byVolume,
         DriveClaim::HeldElsewhere},
        {"another user's panel holds it",
         "E:", [](FakeFileApi& f, const std::wstring& n) { f.deniedMutexes.insert(n); }, byVolume,
         DriveClaim::HeldElsewhere},
        {"no serial number", "F:", [](FakeFileApi&, const std::wstring&) {}, byLetter,
         DriveClaim::Claimed},
    };
    for (const auto& c : cases) {
        FakeFileApi f;
        // Only E gets a serial number, so the row for F has to fall back to the drive letter.
        f.volumeSerials[L'E'] = 0x1234ABCD;
        c.setUp(f, c.name);
        {
            // Lives in an inner block so that its destructor runs before the last check, which
            // then shows that a claim never released by hand is still given up.
            Win32DriveServices d(f.Api());
            EXPECT_EQ(d.ClaimDrive(c.root), c.claim) << c.what;
            ASSERT_EQ(f.mutexNames.size(), 1u) << c.what;
            EXPECT_EQ(f.mutexNames[0], c.name) << c.what;
            // A refused claim keeps no handle; a claim keeps one until the end.
            EXPECT_EQ(f.mutexes.size(), c.claim == DriveClaim::Claimed ? 1u : 0u) << c.what;
        }
        EXPECT_TRUE(f.mutexes.empty()) << c.what;
    }
}

TEST_F(Win32Drives, ASecondPanelFindsTheDriveHeldUntilTheFirstLetsItGo) {
    fake.volumeSerials[L'E'] = 7;
    // Two services over one fake stand for two panels on one machine: they share its mutexes but
    // keep separate claims.
    Win32DriveServices other(fake.Api());
    ASSERT_EQ(drives.ClaimDrive("E:"), DriveClaim::Claimed);
    EXPECT_EQ(other.ClaimDrive("E:"), DriveClaim::HeldElsewhere);
    drives.ReleaseDrive();
    EXPECT_EQ(other.ClaimDrive("E:"), DriveClaim::Claimed);
    // The root lacks its colon, so this is neither a claim nor a drive held by another panel, but
    // a third answer.
    EXPECT_EQ(drives.ClaimDrive("X"), DriveClaim::Unavailable);
}

TEST(Win32TransferBlock, IsPageAlignedZeroFilledAndWritable) {
    const AlignedBlock block = VirtualAllocBlock();
    ASSERT_TRUE(block);
    EXPECT_TRUE(PageAligned(block.get()));
    // Both strings are built with an explicit length, so the zero bytes do not end them and the
    // whole block is compared.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.get()), kBlockSize),
              std::string(kBlockSize, '\0'));
    // The last byte is the one that a block allocated too short would lack.
    block.get()[kBlockSize - 1] = 0x5A;
    EXPECT_EQ(block.get()[kBlockSize - 1], 0x5A);
}

// The whole channel over the Win32 services: scan, poll and a command, each block checked
// where it meets the system.
TEST(Win32Channel, EveryBlockReachingTheSystemIsPageAlignedAndOneSectorLong) {
    FakeFileApi fake;
    // D and E come first but are not removable, so the scan has to pass over them and settle on F.
    fake.driveTypes = {{'D', DRIVE_FIXED}, {'E', DRIVE_CDROM}, {'F', DRIVE_REMOVABLE}};
    fake.files[L"F:\\DATA.TXT"] = FakeFile{StatusRecord::Full().Text()};
    Win32DriveServices drives(fake.Api());
    DeviceState state;
    RecordingFailureHandler failure;
    auto channel = std::make_unique<DriveChannel>(state, drives, failure, &VirtualAllocBlock);

    channel->ScanDrives();
    // Stops the test here if no meter was found, as the poll and the command below need the link.
    ASSERT_EQ(channel->m_bLinkDown, 0);
    EXPECT_STREQ(channel->m_szRoot, "F:");
    channel->ReadStatus();
    channel->SendCommand("l1");
    EXPECT_TRUE(failure.events.empty());

    // Lower bounds, so the channel may transfer more often. They also keep the loops below from
    // passing over empty lists.
    ASSERT_GE(fake.reads.size(), 2u);
    ASSERT_GE(fake.writes.size(), 3u);
    for (const TransferCall& call : fake.reads) {
        EXPECT_TRUE(PageAligned(call.buffer));
        EXPECT_EQ(call.length, 512u);
    }
    for (const TransferCall& call : fake.writes) {
        EXPECT_TRUE(PageAligned(call.buffer));
        EXPECT_EQ(call.length, 512u);
    }
    for (const OpenCall& open : fake.opens) {
        EXPECT_EQ(open.flags & FILE_FLAG_NO_BUFFERING, DWORD{FILE_FLAG_NO_BUFFERING});
        EXPECT_EQ(open.path.substr(0, 3), L"F:\\") << "only the meter's drive is opened";
    }
    // The 15 characters are the 12 of "COMMANDLINE:", the 2 of the command and the carriage
    // return. The test never set this file up, so the channel created it, and the latest command
    // stands at its start.
    EXPECT_EQ(fake.files.at(L"F:\\ZATA.TXT").content.substr(0, 15), "COMMANDLINE:l1\r");
    EXPECT_TRUE(fake.open.empty()) << "no file stays open between transfers";
}

}  // namespace
}  // namespace pelmar
