// The record's file on Linux: created or appended to, never a FIFO's blocking open, never on
// the meter's own file system, and a line the disk takes only part of is taken out again.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/linux/linux_record_files.h"
#include "temp_folder.h"

namespace pelmar {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// No meter attached: nothing is on its disk.
LinuxRecordFiles NoMeter() {
    return LinuxRecordFiles([](const std::string&) { return std::string(); });
}

TEST(LinuxRecordFiles, CreatesAppendsAndTellsTheHeadAndTheLastByte) {
    TempFolder folder;
    const fs::path path = folder.Path() / "r.csv";
    LinuxRecordFiles files = NoMeter();
    {
        OpenedRecordFile opened = files.Open(path.string(), "E:");
        ASSERT_TRUE(opened.file) << opened.reason;
        EXPECT_TRUE(opened.head.empty());
        EXPECT_TRUE(opened.endsWithNewline);
        std::string reason;
        EXPECT_TRUE(opened.file->Append("a,b\r\n", reason));
        EXPECT_TRUE(opened.file->Append("cut", reason));
    }
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_write, fs::perms::none);
    OpenedRecordFile again = files.Open(path.string(), "E:");
    ASSERT_TRUE(again.file);
    EXPECT_EQ(again.head, "a,b\r\ncut");
    EXPECT_FALSE(again.endsWithNewline);
    std::string reason;
    EXPECT_TRUE(again.file->Append("\r\nc\r\n", reason));
    EXPECT_EQ(Contents(path), "a,b\r\ncut\r\nc\r\n") << "appended, never truncated";

    const std::string big(3 * kRecordHeadBytes, 'x');
    std::ofstream(folder.Path() / "big.csv") << big;
    EXPECT_EQ(files.Open((folder.Path() / "big.csv").string(), "E:").head.size(), kRecordHeadBytes);
}

TEST(LinuxRecordFiles, RefusesWhatIsNoRegularFileWithTheReason) {
    TempFolder folder;
    const fs::path fifo = folder.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    LinuxRecordFiles files = NoMeter();
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {fifo, "not a regular file"},  // no reader: a blocking open would hang here
        {folder.Path(), "Is a directory"},
        {folder.Path() / "missing" / "r.csv", "No such file or directory"},
    };
    for (const auto& c : cases) {
        OpenedRecordFile opened = files.Open(c.path.string(), "E:");
        EXPECT_FALSE(opened.file) << c.path;
        EXPECT_FALSE(opened.onMeterDisk);
        EXPECT_EQ(opened.reason, c.reason) << c.path;
    }
}

TEST(LinuxRecordFiles, NothingIsCreatedOnTheMetersFileSystem) {
    TempFolder meter;
    fs::create_directory(meter.Path() / "sub");
    std::ofstream(meter.Path() / "old.csv") << "x";
    TempFolder other;
    fs::create_symlink(meter.Path() / "via-link.csv", other.Path() / "link.csv");
    std::string asked;
    LinuxRecordFiles files([&](const std::string& root) {
        asked = root;
        return meter.Path().string();
    });
    for (const fs::path& path : {meter.Path() / "new.csv", meter.Path() / "sub" / "new.csv",
                                 meter.Path() / "old.csv", other.Path() / "link.csv"}) {
        OpenedRecordFile opened = files.Open(path.string(), "F:");
        EXPECT_TRUE(opened.onMeterDisk) << path;
        EXPECT_FALSE(opened.file);
    }
    EXPECT_EQ(asked, "F:");
    EXPECT_FALSE(fs::exists(meter.Path() / "new.csv"));
    EXPECT_FALSE(fs::exists(meter.Path() / "sub" / "new.csv"));
    EXPECT_FALSE(fs::exists(meter.Path() / "via-link.csv"));
    EXPECT_EQ(Contents(meter.Path() / "old.csv"), "x");

    // A meter on another file system (here /proc's) leaves this one free.
    LinuxRecordFiles elsewhere([](const std::string&) { return std::string("/proc"); });
    EXPECT_TRUE(elsewhere.Open((other.Path() / "r.csv").string(), "F:").file);
}

// A file size limit plays the full disk: the kernel takes the line up to the limit and
// refuses the rest, the way a disk that fills mid-write does.
TEST(LinuxRecordFiles, ALineThatDoesNotFitIsTakenOutWhole) {
    TempFolder folder;
    const fs::path path = folder.Path() / "r.csv";
    std::ofstream(path) << "head\r\n";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LinuxRecordFiles files = NoMeter();
        OpenedRecordFile opened = files.Open(path.string(), "E:");
        std::string reason;
        const bool fits = opened.file && opened.file->Append("short\r\n", reason);
        const bool tooLong = opened.file && !opened.file->Append("far too long a line\r\n", reason);
        ::_exit(fits && tooLong && reason == "File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Contents(path), "head\r\nshort\r\n");
}

}  // namespace
}  // namespace pelmar
