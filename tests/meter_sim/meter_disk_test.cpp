// The mounted stand-in as a disk: which opens it takes and refuses, and that every block
// written has been handled, in order, by the time the write returns.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "device/device_state.h"
#include "link/drive_channel.h"
#include "meter_fixture.h"
#include "support/command_block_bytes.h"

namespace metersim {
namespace {

// Drives a mounted meter-sim with ordinary file calls and judges it by return values, errno, its
// log lines and what it says on stderr. MeterDisk writes command blocks to ZATA.TXT and reads
// records from DATA.TXT, on a meter mounted with no options. MeterFaults leaves that mount out,
// and its tests start meters with fault options and compare what both transfers of a poll
// returned. When Mount returns false the test has already been marked, so the caller just returns.
constexpr std::size_t kBlock = 512;

// Page-aligned memory, as an uncached transfer needs.
struct AlignedBlock {
    AlignedBlock() {
        void* p = nullptr;
        if (posix_memalign(&p, 4096, kBlock) == 0) data.reset(static_cast<unsigned char*>(p));
        std::memset(data.get(), 0, kBlock);
    }
    // Memory from posix_memalign has to go back through free, so the default delete of unique_ptr
    // would be wrong here.
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::unique_ptr<unsigned char, Free> data;
};

// Owns one descriptor and closes it at the end of its scope. A negative value from a failed open
// may be held too, and is not closed, so callers can test get() afterwards. Copying is off because
// two owners would close the same descriptor twice.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

class MeterDisk : public MountedMeterTest {
protected:
    // Writes one command block the way the panel does: uncached, whole, at offset 0.
    void Send(const std::string& command) {
        AlignedBlock block;
        const std::string text = pelmar::CommandBlockBytes(command);
        std::memcpy(block.data.get(), text.data(), kBlock);
        Fd fd(
            open(meter->Path("ZATA.TXT").c_str(), O_WRONLY | O_CREAT | O_DIRECT | O_CLOEXEC, 0644));
        // A failed ASSERT returns from this helper alone, not from the calling test. It also needs
        // a void function, which is why ReadStatusText, which returns a string, uses EXPECT.
        ASSERT_GE(fd.get(), 0) << std::strerror(errno);
        ASSERT_EQ(pwrite(fd.get(), block.data.get(), kBlock, 0), static_cast<ssize_t>(kBlock));
    }

    std::string ReadStatusText() {
        AlignedBlock block;
        Fd fd(open(meter->Path("DATA.TXT").c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC));
        EXPECT_GE(fd.get(), 0) << std::strerror(errno);
        EXPECT_EQ(pread(fd.get(), block.data.get(), kBlock, 0), static_cast<ssize_t>(kBlock));
        // The explicit length keeps the zero bytes after the record, which a plain C string
        // conversion would cut off.
        return std::string(reinterpret_cast<const char*>(block.data.get()), kBlock);
    }
};

TEST_F(MeterDisk, ShowsItsTwoFilesAsA512ByteBlockEach) {
    // A set is used because readdir promises no order.
    std::set<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(meter->MountPoint().c_str()), closedir);
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = readdir(dir.get())) names.insert(entry->d_name);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "DATA.TXT", "ZATA.TXT"}));
    for (const char* name : {"DATA.TXT", "ZATA.TXT"}) {
        struct stat st;
        ASSERT_EQ(lstat(meter->Path(name).c_str(), &st), 0) << name;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
        EXPECT_EQ(st.st_size, static_cast<off_t>(kBlock)) << name;
    }
}

TEST_F(MeterDisk, TakesTheOpensThePanelMakesAndRefusesTheRest) {
    struct Case {
        const char* name;
        int flags;
        int error;  // 0: the open succeeds
    };
    // DATA.TXT refuses any open that asks for writing, even together with reading. Names are
    // case-sensitive: "data.txt" is not found. Creating a new name is refused with EACCES, while
    // O_EXCL on the existing ZATA.TXT gives EEXIST.
    const Case cases[] = {
        {"DATA.TXT", O_RDONLY | O_DIRECT, 0},
        {"DATA.TXT", O_RDONLY, 0},
        {"ZATA.TXT", O_WRONLY | O_CREAT | O_DIRECT, 0},
        {"ZATA.TXT", O_WRONLY | O_CREAT | O_TRUNC, 0},
        {"ZATA.TXT", O_RDWR, 0},
        {"DATA.TXT", O_WRONLY, EACCES},
        {"DATA.TXT", O_RDWR | O_DIRECT, EACCES},
        {"ZATA.TXT", O_WRONLY | O_CREAT | O_EXCL, EEXIST},
        {"OTHER.TXT", O_WRONLY | O_CREAT, EACCES},
        {"data.txt", O_RDONLY, ENOENT},
    };
    for (const Case& c : cases) {
        // Cleared so that a value left by an earlier call cannot be mistaken for this open's
        // error.
        errno = 0;
        Fd fd(open(meter->Path(c.name).c_str(), c.flags | O_CLOEXEC, 0644));
        if (c.error == 0) {
            EXPECT_GE(fd.get(), 0) << c.name << " " << c.flags << ": " << std::strerror(errno);
        } else {
            EXPECT_LT(fd.get(), 0) << c.name << " " << c.flags;
            EXPECT_EQ(errno, c.error) << c.name << " " << c.flags;
        }
    }
    struct stat st;
    // The refused create must not have left a file behind.
    EXPECT_NE(lstat(meter->Path("OTHER.TXT").c_str(), &st), 0);
}

TEST_F(MeterDisk, HandlesEachBlockBeforeTheWriteReturns) {
    for (const char* command : {"S3", "R9", "X1"}) {
        Send(command);
        // The log is read straight after the write, without waiting or retrying, so a block
        // handled late would fail here. The quotes in the search make the whole command text
        // match, not just a part of it.
        const auto lines = meter->LogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(std::string("\"") + command + "\""), std::string::npos)
            << lines.back();
    }
}

TEST_F(MeterDisk, AnswersEveryReadWithAWholeRecord) {
    const std::string text = ReadStatusText();
    // The first 'Z' in the block is taken as the end key, and whatever follows it must be zero
    // fill.
    const std::size_t end = text.find('Z');
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(text.find_first_not_of('\0', end + 1), std::string::npos)
        << "nothing but zeros after the end key";
}

TEST_F(MeterDisk, RereadsTheRecordOnEveryReadFromTheStart) {
    // A reader that keeps the file open and reads through the page cache still sees the
    // meter as it is now; a block read in pieces is one record.
    Fd fd(open(meter->Path("DATA.TXT").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_GE(fd.get(), 0);
    unsigned char block[kBlock];
    pelmar::DeviceState state;
    ASSERT_EQ(pread(fd.get(), block, kBlock, 0), static_cast<ssize_t>(kBlock));
    pelmar::ParseStatusBlock(block, state);
    EXPECT_EQ(state.m_nMode, 1);
    Send("S3");
    // This read at offset 0 fixes the record while the mode is 3. The S4 sent next must not show
    // in the remaining 502 bytes, so the joined block still parses as mode 3.
    ASSERT_EQ(pread(fd.get(), block, 10, 0), 10);
    Send("S4");
    ASSERT_EQ(pread(fd.get(), block + 10, kBlock - 10, 10), static_cast<ssize_t>(kBlock - 10));
    pelmar::ParseStatusBlock(block, state);
    EXPECT_EQ(state.m_nMode, 3);
    // Reading from offset 512 gives zero bytes, the normal end of file, not an error.
    EXPECT_EQ(pread(fd.get(), block, kBlock, kBlock), 0) << "the record is 512 bytes long";
}

TEST_F(MeterDisk, UnmountsAndExitsCleanlyOnEachStopSignal) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A shell's background job inherits SIGINT ignored; meter-sim must stop all the same.
        struct sigaction ignore, old;
        std::memset(&ignore, 0, sizeof ignore);
        // An ignored signal stays ignored across fork and exec, so the meter started by Mount
        // begins with it ignored. The old handling is put back right after, so the test process
        // itself is changed only for the length of the mount.
        ignore.sa_handler = SIG_IGN;
        sigaction(signal, &ignore, &old);
        const bool mounted = Mount({});
        sigaction(signal, &old, nullptr);
        if (!mounted) return;
        EXPECT_EQ(meter->Stop(signal), 0) << strsignal(signal);
        EXPECT_FALSE(meter->IsMounted()) << strsignal(signal);
    }
}

// What one transfer of a poll came back with: the bytes moved, or -1 and the errno.
struct Moved {
    ssize_t bytes = -1;
    int error = 0;
    bool operator==(const Moved& o) const { return bytes == o.bytes && error == o.error; }
};

std::ostream& operator<<(std::ostream& out, const Moved& m) {
    return out << m.bytes << (m.error != 0 ? std::string(" ") + std::strerror(m.error) : "");
}

class MeterFaults : public MeterDisk {
protected:
    void SetUp() override {}  // each test mounts the meter it needs

    // One poll as the panel makes it: the block "2" written uncached, then the record read.
    std::pair<Moved, Moved> Poll(std::string* record = nullptr) {
        AlignedBlock block;
        const std::string text = "COMMANDLINE:2\r";
        std::memcpy(block.data.get(), text.data(), text.size());
        Moved wrote, read;
        {
            Fd fd(open(meter->Path("ZATA.TXT").c_str(), O_WRONLY | O_DIRECT | O_CLOEXEC));
            errno = 0;
            wrote.bytes = fd.get() < 0 ? -1 : pwrite(fd.get(), block.data.get(), kBlock, 0);
            wrote.error = wrote.bytes < 0 ? errno : 0;
        }
        // The buffer still holds the command just written; zeroing it keeps those bytes from
        // passing for part of the record.
        std::memset(block.data.get(), 0, kBlock);
        {
            Fd fd(open(meter->Path("DATA.TXT").c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC));
            errno = 0;
            read.bytes = fd.get() < 0 ? -1 : pread(fd.get(), block.data.get(), kBlock, 0);
            read.error = read.bytes < 0 ? errno : 0;
        }
        // The record gets just the bytes moved, so a short read gives a short string, and a failed
        // or empty one leaves the caller's string as it was.
        if (record && read.bytes > 0)
            record->assign(reinterpret_cast<const char*>(block.data.get()), read.bytes);
        return {wrote, read};
    }
};

TEST_F(MeterFaults, PlaysEachFaultOnTheTransferAskedForAndOnNoOther) {
    const Moved block{static_cast<ssize_t>(kBlock), 0};
    const Moved eio{-1, EIO};
    struct Case {
        std::vector<std::string> options;
        Moved secondWrite, secondRead;
        const char* said;  // on stderr
    };
    // Each option names transfer 2. A value after the colon is the byte count or the seconds, so
    // "2:100" cuts the second read to 100 bytes. A stall delays the read but both transfers still
    // move whole blocks.
    const Case cases[] = {
        {{"--fail-write", "2"}, eio, block, "fault: command block 2 answered EIO"},
        {{"--fail-read", "2"}, block, eio, "fault: read 2 of DATA.TXT answered EIO"},
        {{"--empty-read", "2"}, block, {0, 0}, "fault: read 2 of DATA.TXT answered with no bytes"},
        {{"--short-read", "2:100"},
         block,
         {100, 0},
         "fault: read 2 of DATA.TXT answered with 100 bytes"},
        {{"--stall", "2:0.2"}, block, block, "fault: read 2 of DATA.TXT stalled 0.200 s"},
    };
    for (const Case& c : cases) {
        // A new meter for each case starts the transfer counts again, so the second poll below is
        // the one that meets the fault.
        if (!Mount(c.options)) return;
        const std::string name = c.options.front();
        std::string whole, second;
        EXPECT_EQ(Poll(&whole), std::make_pair(block, block)) << name;
        EXPECT_EQ(Poll(&second), std::make_pair(c.secondWrite, c.secondRead)) << name;
        EXPECT_EQ(Poll(), std::make_pair(block, block)) << name << ": played once";
        // A short block is the start of a record, not some other bytes.
        if (c.secondRead.bytes > 0) {
            EXPECT_EQ(second.substr(0, 3), whole.substr(0, 3)) << name;
        }
        EXPECT_NE(meter->Said().find(c.said), std::string::npos) << meter->Said();
        // A failed command block never reaches the meter: two polls logged, not three.
        int polls = 0;
        for (const std::string& line : meter->LogLines())
            polls += line.find("ok \"2\"") != line.npos;
        // With the write failed, polls 1 and 3 are logged, which makes two. Read faults come after
        // the command was taken, so all three polls count.
        EXPECT_EQ(polls, c.secondWrite == eio ? 2 : 3) << name;
    }
}

TEST_F(MeterFaults, AStallHoldsTheReaderForItsTime) {
    if (!Mount({"--stall", "1:0.3"})) return;
    const auto start = std::chrono::steady_clock::now();
    Poll();
    // Only a lower bound is checked, since a busy machine may take longer. The steady clock is not
    // moved by changes to the system time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_NE(meter->Said().find("fault: stall over"), std::string::npos);
}

TEST_F(MeterFaults, AStopSignalEndsAStall) {
    if (!Mount({"--stall", "1:3600"})) return;
    std::pair<Moved, Moved> stalled;
    // The poll blocks inside its read, so it runs on another thread and leaves this one free to
    // send the signal.
    std::thread reader([&] { stalled = Poll(); });
    // Waiting for the message makes sure the signal arrives during the stall and not before the
    // read has started.
    while (meter->Said().find("stalled") == std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Stop() gives up and kills after its patience: a clean 0 means the stall let go.
    EXPECT_EQ(meter->Stop(SIGTERM), 0);
    // The join must come before the result is looked at, because the other thread writes it. The
    // write is checked to have gone through; how the interrupted read ended is left open.
    reader.join();
    EXPECT_EQ(stalled.first.bytes, static_cast<ssize_t>(kBlock));
    EXPECT_FALSE(meter->IsMounted());
}

TEST_F(MeterFaults, GoesAwayOnceTheNthPollIsAnsweredLeavingABareFolder) {
    if (!Mount({"--vanish-after", "2"})) return;
    EXPECT_EQ(Poll().second.bytes, static_cast<ssize_t>(kBlock));
    EXPECT_EQ(Poll().second.bytes, static_cast<ssize_t>(kBlock)) << "the Nth poll is answered";
    // A result of 0 means the meter left by itself with a clean exit status.
    EXPECT_EQ(meter->Stop(0 /* no signal: it ends by itself */), 0);
    EXPECT_FALSE(meter->IsMounted());
    EXPECT_NE(meter->Said().find("fault: the disk goes away"), std::string::npos);
    // With the disk gone, the same path shows the folder underneath, which must hold neither of
    // the meter's files.
    std::set<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(meter->MountPoint().c_str()), closedir);
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = readdir(dir.get())) names.insert(entry->d_name);
    EXPECT_EQ(names, (std::set<std::string>{".", ".."}));
}

}  // namespace
}  // namespace metersim
