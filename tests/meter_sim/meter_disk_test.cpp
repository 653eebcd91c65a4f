// The mounted stand-in as a disk: which opens it takes and refuses, and that every block
// written has been handled, in order, by the time the write returns.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "device/device_state.h"
#include "link/drive_channel.h"
#include "meter_fixture.h"
#include "support/command_block_bytes.h"

namespace metersim {
namespace {

constexpr std::size_t kBlock = 512;

// Page-aligned memory, as an uncached transfer needs.
struct AlignedBlock {
    AlignedBlock() {
        void* p = nullptr;
        if (posix_memalign(&p, 4096, kBlock) == 0) data.reset(static_cast<unsigned char*>(p));
        std::memset(data.get(), 0, kBlock);
    }
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::unique_ptr<unsigned char, Free> data;
};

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
        ASSERT_GE(fd.get(), 0) << std::strerror(errno);
        ASSERT_EQ(pwrite(fd.get(), block.data.get(), kBlock, 0), static_cast<ssize_t>(kBlock));
    }

    std::string ReadStatusText() {
        AlignedBlock block;
        Fd fd(open(meter->Path("DATA.TXT").c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC));
        EXPECT_GE(fd.get(), 0) << std::strerror(errno);
        EXPECT_EQ(pread(fd.get(), block.data.get(), kBlock, 0), static_cast<ssize_t>(kBlock));
        return std::string(reinterpret_cast<const char*>(block.data.get()), kBlock);
    }
};

TEST_F(MeterDisk, ShowsItsTwoFilesAsA512ByteBlockEach) {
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
    EXPECT_NE(lstat(meter->Path("OTHER.TXT").c_str(), &st), 0);
}

TEST_F(MeterDisk, HandlesEachBlockBeforeTheWriteReturns) {
    for (const char* command : {"S3", "R9", "X1"}) {
        Send(command);
        const auto lines = meter->LogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(std::string("\"") + command + "\""), std::string::npos)
            << lines.back();
    }
}

TEST_F(MeterDisk, AnswersEveryReadWithAWholeRecord) {
    const std::string text = ReadStatusText();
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
    ASSERT_EQ(pread(fd.get(), block, 10, 0), 10);
    Send("S4");
    ASSERT_EQ(pread(fd.get(), block + 10, kBlock - 10, 10), static_cast<ssize_t>(kBlock - 10));
    pelmar::ParseStatusBlock(block, state);
    EXPECT_EQ(state.m_nMode, 3);
    EXPECT_EQ(pread(fd.get(), block, kBlock, kBlock), 0) << "the record is 512 bytes long";
}

TEST_F(MeterDisk, UnmountsAndExitsCleanlyOnEachStopSignal) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A shell's background job inherits SIGINT ignored; meter-sim must stop all the same.
        struct sigaction ignore, old;
        std::memset(&ignore, 0, sizeof ignore);
        ignore.sa_handler = SIG_IGN;
        sigaction(signal, &ignore, &old);
        const bool mounted = Mount({});
        sigaction(signal, &old, nullptr);
        if (!mounted) return;
        EXPECT_EQ(meter->Stop(signal), 0) << strsignal(signal);
        EXPECT_FALSE(meter->IsMounted()) << strsignal(signal);
    }
}

}  // namespace
}  // namespace metersim
