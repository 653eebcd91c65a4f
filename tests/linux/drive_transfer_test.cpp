// Uncached transfers through LinuxDriveServices on folders bound to drive letters.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "fixed_environment.h"
#include "platform/linux/linux_drive_services.h"
#include "support/command_block_bytes.h"
#include "temp_folder.h"

namespace pelmar {
namespace {

using testing::ReadWholeFile;
using testing::TempFolder;
using testing::WriteWholeFile;
namespace fs = std::filesystem;

// Exercises LinuxDriveServices through real files: BoundDrives builds services whose drive letters
// come from a fixed set of variables, and DriveTransferTest binds D: to a temporary folder it can
// inspect from outside. A test typically opens a file by its drive name, moves bytes between it
// and a page-aligned buffer, closes the handle, and compares the folder's content with what was
// sent. Later tests plant links, FIFOs and directories where a file is expected, mix up names and
// handles, and mount a file system that refuses O_DIRECT. Here kBlock is the most one transfer is
// asked to move.
constexpr std::size_t kBlock = 512;

// Alignment to 4096 meets O_DIRECT's demands on memory for logical blocks up to that size, so the
// ordinary tests can go uncached; a plain char array would not promise it.
struct alignas(4096) Page {
    unsigned char bytes[4096] = {};
};

using testing::Variables;

// Services whose only drives are the folders bound here; the mount table of an empty
// system root contributes none.
class BoundDrives {
public:
    explicit BoundDrives(Variables bindings)
        : m_services(m_noSystem.Path(), testing::FixedEnvironment(std::move(bindings))) {}
    LinuxDriveServices& operator*() { return m_services; }
    LinuxDriveServices* operator->() { return &m_services; }

private:
    // Declared before the services because their constructor takes its path; members are destroyed
    // in reverse, so the services go first and the folder is removed after them.
    TempFolder m_noSystem;
    LinuxDriveServices m_services;
};

class DriveTransferTest : public ::testing::Test {
protected:
    DriveTransferTest() : m_drives(Variables{{"PELMAR_DRIVE_D", m_disk.Path().string()}}) {}

    // Writes `content` to the file through one write transfer.
    long WriteThrough(const char* path, const std::string& content,
                      CreateMode create = CreateMode::CreateIfMissing) {
        // Copies into the aligned page first, since a string's buffer has no such alignment;
        // content longer than the page's 4096 bytes would overrun it.
        std::memcpy(m_page->bytes, content.data(), content.size());
        DriveServices::FileHandle file = m_drives->OpenForWrite(path, create);
        EXPECT_NE(file, DriveServices::kNoFile) << path;
        long moved = m_drives->WriteBlock(file, m_page->bytes, content.size());
        m_drives->Close(file);
        return moved;
    }

    TempFolder m_disk;
    BoundDrives m_drives;
    std::unique_ptr<Page> m_page = std::make_unique<Page>();
};

TEST_F(DriveTransferTest, FirstCommandCreatesCommandFileWithExactBlock) {
    const std::string block = CommandBlockBytes("2");
    EXPECT_EQ(WriteThrough("D:ZATA.TXT", block), static_cast<long>(kBlock));
    EXPECT_EQ(ReadWholeFile(m_disk / "ZATA.TXT"), block);
    EXPECT_EQ(fs::status(m_disk / "ZATA.TXT").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(DriveTransferTest, LaterCommandReplacesStartWithoutTruncating) {
    for (CreateMode create : {CreateMode::CreateIfMissing, CreateMode::ExistingOnly}) {
        // Starts each round from 1024 bytes of 'x': the 512-byte block covers the first half, so
        // 512 'x' must remain, where truncating on open would leave the block alone.
        WriteWholeFile(m_disk / "ZATA.TXT", std::string(1024, 'x'));
        const std::string block = CommandBlockBytes("S4");
        WriteThrough("D:ZATA.TXT", block, create);
        EXPECT_EQ(ReadWholeFile(m_disk / "ZATA.TXT"), block + std::string(512, 'x'));
    }
}

// A meter's disk that has gone leaves its letter on a bare folder of the PC's own disk: a
// write that may not create must fail there and leave nothing behind.
TEST_F(DriveTransferTest, WriteWithoutCreateNeedsAnExistingFile) {
    EXPECT_EQ(m_drives->OpenForWrite("D:ZATA.TXT", CreateMode::ExistingOnly),
              DriveServices::kNoFile);
    EXPECT_TRUE(fs::is_empty(m_disk.Path()));
}

TEST_F(DriveTransferTest, ReadMovesAtMostOneBlockFromTheStart) {
    struct Case {
        std::size_t fileSize;
        long expected;
    };
    // A file of 100 bytes gives a short count, 700 is cut to the 512 asked for, and an empty file
    // gives 0, which is a valid result and not the -1 of a refused handle.
    for (const Case& c : {Case{100, 100}, Case{512, 512}, Case{700, 512}, Case{0, 0}}) {
        std::string content(c.fileSize, '\0');
        // The alphabet repeats every 26 bytes and 26 does not divide 512, so a read starting at
        // byte 512 would begin with 's' instead of 'a' and be noticed.
        for (std::size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>('a' + i % 26);
        WriteWholeFile(m_disk / "DATA.TXT", content);
        std::memset(m_page->bytes, 0xEE, sizeof m_page->bytes);

        DriveServices::FileHandle file = m_drives->OpenForRead("D:DATA.TXT");
        ASSERT_NE(file, DriveServices::kNoFile);
        EXPECT_TRUE(m_drives->QuerySize(file));
        EXPECT_EQ(m_drives->ReadBlock(file, m_page->bytes, kBlock), c.expected) << c.fileSize;
        m_drives->Close(file);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(m_page->bytes), c.expected),
                  content.substr(0, c.expected));
        EXPECT_EQ(m_page->bytes[kBlock], 0xEE) << "nothing past the block is touched";
    }
}

TEST_F(DriveTransferTest, ReadNeedsAnExistingFile) {
    EXPECT_EQ(m_drives->OpenForRead("D:DATA.TXT"), DriveServices::kNoFile);
    EXPECT_FALSE(fs::exists(m_disk / "DATA.TXT"));
}

// A transfer the file system will not make uncached (O_DIRECT wants lengths, and on many
// devices memory, aligned to the logical block: 4096 bytes on some disks) still moves, synced.
TEST_F(DriveTransferTest, TransfersMoveEvenWhereDirectIoRefusesThem) {
    struct Case {
        const char* what;
        std::size_t memoryOffset;
        std::size_t length;
    };
    // The first case keeps a full 512-byte length but starts one byte into the page; the second
    // keeps aligned memory but moves 100 bytes, no multiple of a 512-byte block. Each breaks one
    // rule alone.
    for (const Case& c : {Case{"misaligned memory", 1, kBlock}, Case{"odd length", 0, 100}}) {
        SCOPED_TRACE(c.what);
        const std::string data = CommandBlockBytes(c.what).substr(0, c.length);
        unsigned char* memory = m_page->bytes + c.memoryOffset;
        std::memcpy(memory, data.data(), c.length);
        // Writing does not truncate: without this the 100-byte case would leave the tail of the
        // 512 bytes from the case before, and the comparison would fail.
        fs::remove(m_disk / "ZATA.TXT");
        DriveServices::FileHandle file =
            m_drives->OpenForWrite("D:ZATA.TXT", CreateMode::CreateIfMissing);
        ASSERT_NE(file, DriveServices::kNoFile);
        EXPECT_EQ(m_drives->WriteBlock(file, memory, c.length), static_cast<long>(c.length));
        m_drives->Close(file);
        EXPECT_EQ(ReadWholeFile(m_disk / "ZATA.TXT"), data);

        // Clears the bytes just written, so that the page can match again only if the read really
        // fills it.
        std::memset(m_page->bytes, 0, sizeof m_page->bytes);
        file = m_drives->OpenForRead("D:ZATA.TXT");
        ASSERT_NE(file, DriveServices::kNoFile);
        EXPECT_EQ(m_drives->ReadBlock(file, memory, c.length), static_cast<long>(c.length));
        m_drives->Close(file);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(memory), c.length), data);
    }
}

// Things that can stand where a regular file is expected; the two links differ in whether their
// target exists, the two FIFOs in whether a reader already holds one open.
enum class Planted { LinkToFile, DanglingLink, Fifo, FifoWithReader, Directory };

struct PlantedCase {
    const char* what;
    Planted planted;
};

void PrintTo(const PlantedCase& c, std::ostream* out) {
    *out << c.what;
}

class PlantedFileTest : public DriveTransferTest,
                        public ::testing::WithParamInterface<PlantedCase> {
protected:
    // Puts the planted thing in place of `name`; a link points at a file outside the drive.
    void Plant(const std::string& name) {
        const fs::path place = m_disk / name;
        switch (GetParam().planted) {
            case Planted::LinkToFile:
                WriteWholeFile(m_outside / "target", "precious");
                fs::create_symlink(m_outside / "target", place);
                break;
            case Planted::DanglingLink:
                fs::create_symlink(m_outside / "target", place);
                break;
            case Planted::Fifo:
            case Planted::FifoWithReader:
                ASSERT_EQ(::mkfifo(place.c_str(), 0644), 0) << std::strerror(errno);
                if (GetParam().planted == Planted::FifoWithReader) {
                    // O_NONBLOCK lets this open return although there is no writer. Without a
                    // reader, a non-blocking open for writing fails by itself with ENXIO; with
                    // this one held open it succeeds, so the refusal has to come from looking at
                    // the file's type.
                    m_reader = ::open(place.c_str(), O_RDONLY | O_NONBLOCK);
                    ASSERT_GE(m_reader, 0);
                }
                break;
            case Planted::Directory:
                fs::create_directory(place);
                break;
        }
    }
    void ExpectOutsideUntouched() {
        if (GetParam().planted == Planted::LinkToFile) {
            EXPECT_EQ(ReadWholeFile(m_outside / "target"), "precious");
        } else {
            // For DanglingLink the target must still be missing, since an open that creates
            // through the link would bring it into being outside the drive.
            EXPECT_FALSE(fs::exists(m_outside / "target"));
        }
    }
    ~PlantedFileTest() override {
        if (m_reader >= 0) ::close(m_reader);
    }

    TempFolder m_outside;
    int m_reader = -1;
};

// A FIFO in either place must fail at once: a blocking open would freeze the panel, and
// ctest's timeout would end this test instead.
TEST_P(PlantedFileTest, ReadOpenFailsOnAnythingButARegularFile) {
    Plant("DATA.TXT");
    EXPECT_EQ(m_drives->OpenForRead("D:DATA.TXT"), DriveServices::kNoFile);
    ExpectOutsideUntouched();
}

TEST_P(PlantedFileTest, WriteOpenFailsOnAnythingButARegularFile) {
    Plant("ZATA.TXT");
    // Both modes meet the same planted object: CreateIfMissing must not take a dangling link for a
    // missing file, and the second open still has to find the place refused.
    for (CreateMode create : {CreateMode::CreateIfMissing, CreateMode::ExistingOnly}) {
        EXPECT_EQ(m_drives->OpenForWrite("D:ZATA.TXT", create), DriveServices::kNoFile);
    }
    ExpectOutsideUntouched();
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedFileTest,
                         ::testing::Values(PlantedCase{"LinkToFile", Planted::LinkToFile},
                                           PlantedCase{"DanglingLink", Planted::DanglingLink},
                                           PlantedCase{"Fifo", Planted::Fifo},
                                           PlantedCase{"FifoWithReader", Planted::FifoWithReader},
                                           PlantedCase{"Directory", Planted::Directory}),
                         [](const ::testing::TestParamInfo<PlantedCase>& test) {
                             return test.param.what;
                         });

TEST(DriveTransfer, DeviceNodeIsNoFile) {
    // /dev/null opens for reading and writing without trouble, so it takes a check of the file
    // type to turn it away: a character device is no regular file.
    BoundDrives drives(Variables{{"PELMAR_DRIVE_D", "/dev"}});
    EXPECT_EQ(drives->OpenForRead("D:null"), DriveServices::kNoFile);
    EXPECT_EQ(drives->OpenForWrite("D:null", CreateMode::CreateIfMissing), DriveServices::kNoFile);
}

TEST(DriveTransfer, PathsOutsideADrivesTopAreRefused) {
    // The drive sits one level down so that its parent is also a folder of the test's own, where a
    // stray file from a ".." path would be counted.
    TempFolder outer;
    const fs::path disk = outer / "disk";
    fs::create_directories(disk / "sub");
    WriteWholeFile(disk / "sub" / "DATA.TXT", "inner");
    BoundDrives drives(Variables{{"PELMAR_DRIVE_D", disk.string()}});
    for (const char* path :
         {"D:..", "D:.", "D:../DATA.TXT", "D:sub/DATA.TXT", "D:/DATA.TXT", "D:", "D:\\DATA.TXT",
          "DATA.TXT", "D", "", "C:DATA.TXT", "d:DATA.TXT", "E:DATA.TXT", "DD:DATA.TXT"}) {
        EXPECT_EQ(drives->OpenForRead(path), DriveServices::kNoFile) << path;
        EXPECT_EQ(drives->OpenForWrite(path, CreateMode::CreateIfMissing), DriveServices::kNoFile)
            << path;
    }
    EXPECT_EQ(drives->OpenForRead(nullptr), DriveServices::kNoFile);
    EXPECT_EQ(drives->OpenForWrite(nullptr, CreateMode::CreateIfMissing), DriveServices::kNoFile);
    EXPECT_EQ(ReadWholeFile(disk / "sub" / "DATA.TXT"), "inner");
    auto entries = [](const fs::path& folder) {
        return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    };
    EXPECT_EQ(entries(outer.Path()), 1) << "nothing was created beside the drive";
    EXPECT_EQ(entries(disk), 1) << "nothing was created on the drive";
}

TEST_F(DriveTransferTest, HandlesAreOnlyThoseGivenOut) {
    WriteWholeFile(m_disk / "DATA.TXT", "x");
    DriveServices::FileHandle file = m_drives->OpenForRead("D:DATA.TXT");
    ASSERT_NE(file, DriveServices::kNoFile);
    m_drives->Close(file);
    // A closed handle must be forgotten by the services, and reading through it gives -1 where an
    // empty file would give 0.
    EXPECT_FALSE(m_drives->QuerySize(file));
    EXPECT_EQ(m_drives->ReadBlock(file, m_page->bytes, kBlock), -1);

    int pipeEnds[2];
    // Both ends are valid descriptors of this process that the services never opened. pipe takes
    // the lowest free numbers, so it may even reuse the one just closed.
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_FALSE(m_drives->QuerySize(pipeEnds[0]));
    EXPECT_EQ(m_drives->WriteBlock(pipeEnds[1], m_page->bytes, kBlock), -1);
    m_drives->Close(pipeEnds[0]);
    // F_GETFD gives -1 for a descriptor that is not open, so any other answer shows that Close
    // left this one alone.
    EXPECT_NE(::fcntl(pipeEnds[0], F_GETFD), -1) << "a descriptor not given out stays open";
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// Names are resolved once and then found by their text: every open must still reach the
// file its name says, whichever names came before, also when the caller changes one letter
// of the same buffer between opens, as the channel does for its command file.
TEST(DriveTransfer, EachNameReachesItsOwnFileInAnyOrder) {
    TempFolder first;
    TempFolder second;
    BoundDrives drives(Variables{{"PELMAR_DRIVE_D", first.Path().string()},
                                 {"PELMAR_DRIVE_E", second.Path().string()}});
    const std::map<std::string, std::string> files = {
        {"D:DATA.TXT", "d data"},    {"D:ZATA.TXT", "d command"},     {"E:DATA.TXT", "e data"},
        {"E:ZATA.TXT", "e command"}, {"D:A-LONGER-NAME.TXT", "long"},
    };
    for (const auto& [name, content] : files) {
        WriteWholeFile((name[0] == 'D' ? first.Path() : second.Path()) / name.substr(2), content);
    }
    auto page = std::make_unique<Page>();
    const auto readThrough = [&](const char* name) {
        std::memset(page->bytes, 0, kBlock);
        DriveServices::FileHandle file = drives->OpenForRead(name);
        if (file == DriveServices::kNoFile) return std::string("(no file)");
        const long moved = drives->ReadBlock(file, page->bytes, kBlock);
        drives->Close(file);
        // A failed read's -1 is raised to 0; cast to size_t directly it would become a huge
        // length.
        return std::string(reinterpret_cast<const char*>(page->bytes),
                           static_cast<std::size_t>(std::max(moved, 0L)));
    };
    // Mixes repeats, the same file name on both drives, and returns to a name after others, so a
    // lookup that matched on only part of the name would give another file's content.
    const char* order[] = {"D:DATA.TXT", "D:ZATA.TXT", "D:DATA.TXT",          "E:DATA.TXT",
                           "D:ZATA.TXT", "E:ZATA.TXT", "D:A-LONGER-NAME.TXT", "D:DATA.TXT",
                           "E:DATA.TXT", "E:DATA.TXT", "D:A-LONGER-NAME.TXT", "D:ZATA.TXT"};
    for (const char* name : order) EXPECT_EQ(readThrough(name), files.at(name)) << name;

    char path[] = "D:DATA.TXT";
    for (int round = 0; round < 3; ++round) {
        // The buffer's address stays the same while its text goes from DATA to ZATA and back, so a
        // lookup comparing pointers would return the file of the earlier name.
        path[2] = 'Z';
        EXPECT_EQ(readThrough(path), "d command") << round;
        path[2] = 'D';
        EXPECT_EQ(readThrough(path), "d data") << round;
    }
    // A missing file and an unbound letter must fail without disturbing the names already known,
    // which the last line checks.
    EXPECT_EQ(readThrough("D:MISSING.TXT"), "(no file)");
    EXPECT_EQ(readThrough("F:DATA.TXT"), "(no file)");
    EXPECT_EQ(readThrough("D:DATA.TXT"), "d data");
}

// Files open side by side keep their own handles when one of them is closed.
TEST_F(DriveTransferTest, ClosingOneOpenFileLeavesTheOthers) {
    WriteWholeFile(m_disk / "DATA.TXT", "data");
    WriteWholeFile(m_disk / "ZATA.TXT", "command");
    WriteWholeFile(m_disk / "THIRD.TXT", "third");
    const DriveServices::FileHandle data = m_drives->OpenForRead("D:DATA.TXT");
    const DriveServices::FileHandle command = m_drives->OpenForRead("D:ZATA.TXT");
    const DriveServices::FileHandle third = m_drives->OpenForRead("D:THIRD.TXT");
    ASSERT_NE(data, DriveServices::kNoFile);
    ASSERT_NE(command, DriveServices::kNoFile);
    ASSERT_NE(third, DriveServices::kNoFile);
    m_drives->Close(data);
    EXPECT_FALSE(m_drives->QuerySize(data));
    for (const auto& [file, content] : {std::pair{command, "command"}, std::pair{third, "third"}}) {
        EXPECT_TRUE(m_drives->QuerySize(file));
        const long moved = m_drives->ReadBlock(file, m_page->bytes, kBlock);
        // The page is not cleared between files, so the length comes from the count: after
        // "command", reading "third" leaves "nd" behind its five bytes.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_page->bytes),
                              static_cast<std::size_t>(std::max(moved, 0L))),
                  content);
    }
    m_drives->Close(command);
    m_drives->Close(third);
    EXPECT_FALSE(m_drives->QuerySize(third));
}

TEST_F(DriveTransferTest, FilesLeftOpenAreClosedWithTheServices) {
    WriteWholeFile(m_disk / "DATA.TXT", "x");
    int fd = -1;
    {
        // A separate set of services in its own scope, so that its destructor runs before the
        // check while the file's folder still exists.
        BoundDrives drives(Variables{{"PELMAR_DRIVE_D", m_disk.Path().string()}});
        fd = static_cast<int>(drives->OpenForRead("D:DATA.TXT"));
        ASSERT_GE(fd, 0);
    }
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

TEST(DriveKinds, BoundLettersAreRemovableAndOthersHoldNothing) {
    // The test creates neither /somewhere nor /else, so the kind follows from the binding alone.
    // An empty value counts as unbound, and C: stays without a root even when bound.
    BoundDrives drives(Variables{{"PELMAR_DRIVE_D", "/somewhere"},
                                 {"PELMAR_DRIVE_Z", "/else"},
                                 {"PELMAR_DRIVE_E", ""},
                                 {"PELMAR_DRIVE_C", "/never"}});
    struct Case {
        const char* root;
        DriveKind kind;
    };
    for (const Case& c : {Case{"D:", DriveKind::Removable}, Case{"Z:", DriveKind::Removable},
                          Case{"E:", DriveKind::NoRoot}, Case{"F:", DriveKind::NoRoot},
                          Case{"C:", DriveKind::NoRoot}, Case{"d:", DriveKind::NoRoot},
                          Case{"D", DriveKind::NoRoot}, Case{"D:\\", DriveKind::NoRoot},
                          Case{"", DriveKind::NoRoot}, Case{nullptr, DriveKind::NoRoot}}) {
        EXPECT_EQ(drives->KindOfDrive(c.root), c.kind) << (c.root ? c.root : "(null)");
    }
    EXPECT_EQ(drives->DriveAt('Z').folder, "/else");
}

// ramfs refuses O_DIRECT, as FUSE and some network file systems may; mounting it needs root.
class RefusingFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves out the test body, yet TearDown still runs; m_mounted keeps it from
        // unmounting what was never mounted.
        if (::mount("pelmar-test", m_mount.Path().c_str(), "ramfs", 0, nullptr) != 0) {
            GTEST_SKIP() << "cannot mount a ramfs here (" << std::strerror(errno) << ")";
        }
        m_mounted = true;
    }
    void TearDown() override {
        // Has to come before m_mount is destroyed, as a folder cannot be removed while something
        // is mounted on it; MNT_DETACH detaches it even when still in use.
        if (m_mounted) ::umount2(m_mount.Path().c_str(), MNT_DETACH);
    }
    TempFolder m_mount;
    bool m_mounted = false;
};

TEST_F(RefusingFileSystemTest, TransfersFallBackToSyncedOpens) {
    BoundDrives drives(Variables{{"PELMAR_DRIVE_D", m_mount.Path().string()}});
    auto page = std::make_unique<Page>();
    for (const char* command : {"2", "S4"}) {  // the second open already knows the refusal
        const std::string block = CommandBlockBytes(command);
        std::memcpy(page->bytes, block.data(), kBlock);
        DriveServices::FileHandle file =
            drives->OpenForWrite("D:ZATA.TXT", CreateMode::CreateIfMissing);
        ASSERT_NE(file, DriveServices::kNoFile);
        EXPECT_EQ(drives->WriteBlock(file, page->bytes, kBlock), static_cast<long>(kBlock));
        drives->Close(file);

        std::memset(page->bytes, 0, kBlock);
        file = drives->OpenForRead("D:ZATA.TXT");
        ASSERT_NE(file, DriveServices::kNoFile);
        EXPECT_TRUE(drives->QuerySize(file));
        EXPECT_EQ(drives->ReadBlock(file, page->bytes, kBlock), static_cast<long>(kBlock));
        drives->Close(file);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(page->bytes), kBlock), block);
    }
}

}  // namespace
}  // namespace pelmar
