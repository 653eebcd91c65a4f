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

// A dangling link whose file would land on the meter is refused with nothing made there: the
// meter is a folder on another file system than the link's (/dev/shm against the temporary
// folder), so only the link's target tells where the file would be.
TEST(LinuxRecordFiles, ADanglingLinkOntoTheMeterCreatesNothingThere) {
    TempFolder here;
    std::error_code error;
    if (!fs::is_directory("/dev/shm", error)) GTEST_SKIP() << "no /dev/shm to play the meter";
    TempFolder meter("/dev/shm");
    ASSERT_FALSE(meter.Path().empty());
    struct stat a {
    }, b{};
    ASSERT_EQ(::stat(here.Path().c_str(), &a), 0);
    ASSERT_EQ(::stat(meter.Path().c_str(), &b), 0);
    if (a.st_dev == b.st_dev) GTEST_SKIP() << "/dev/shm is on the temporary folder's device";
    fs::create_directory(meter.Path() / "sub");
    fs::create_symlink(meter.Path() / "x.csv", here.Path() / "l.csv");
    fs::create_symlink("../" + meter.Path().filename().string() + "/sub/y.csv",
                       meter.Path() / "rel.csv");  // relative, within the meter
    fs::create_symlink(meter.Path() / "rel.csv", here.Path() / "chain.csv");
    fs::create_symlink("loop.csv", here.Path() / "loop.csv");
    LinuxRecordFiles files([&](const std::string&) { return meter.Path().string(); });
    for (const char* name : {"l.csv", "chain.csv"}) {
        OpenedRecordFile opened = files.Open((here.Path() / name).string(), "E:");
        EXPECT_TRUE(opened.onMeterDisk) << name;
        EXPECT_FALSE(opened.file) << name;
    }
    EXPECT_FALSE(fs::exists(meter.Path() / "x.csv"));
    EXPECT_FALSE(fs::exists(meter.Path() / "sub" / "y.csv"));

    OpenedRecordFile loop = files.Open((here.Path() / "loop.csv").string(), "E:");
    EXPECT_FALSE(loop.file);
    EXPECT_FALSE(loop.onMeterDisk);
    EXPECT_EQ(loop.reason, "Too many levels of symbolic links");

    // A dangling link off the meter is followed: the file is made where it points.
    fs::create_symlink(here.Path() / "made.csv", here.Path() / "ok.csv");
    OpenedRecordFile made = files.Open((here.Path() / "ok.csv").string(), "E:");
    ASSERT_TRUE(made.file) << made.reason;
    EXPECT_TRUE(fs::is_regular_file(here.Path() / "made.csv"));
}

// What is done to the path of a file open for the record, and what the file says of it
// then; the lines appended meanwhile go into the file open, whatever its name.
TEST(LinuxRecordFiles, TellsWhenItsPathNoLongerNamesTheFileOpen) {
    using Change = void (*)(const fs::path& file);
    const struct {
        const char* name;
        Change change;
        RecordPathState state;
    } cases[] = {
        {"left alone", [](const fs::path&) {}, RecordPathState::Same},
        {"appended to by another",
         [](const fs::path& f) { std::ofstream(f, std::ios::app) << "x"; }, RecordPathState::Same},
        {"removed", [](const fs::path& f) { fs::remove(f); }, RecordPathState::Deleted},
        {"moved away", [](const fs::path& f) { fs::rename(f, f.string() + ".1"); },
         RecordPathState::Deleted},
        {"its folder removed", [](const fs::path& f) { fs::remove_all(f.parent_path()); },
         RecordPathState::Deleted},
        {"its folder now a file",
         [](const fs::path& f) {
             fs::remove_all(f.parent_path());
             std::ofstream(f.parent_path()) << "x";
         },
         RecordPathState::Deleted},
        {"rotated: moved, a new one made",
         [](const fs::path& f) {
             fs::rename(f, f.string() + ".1");
             std::ofstream(f) << "new";
         },
         RecordPathState::Replaced},
        {"another moved over it",
         [](const fs::path& f) {
             std::ofstream(f.string() + ".new") << "other";
             fs::rename(f.string() + ".new", f);
         },
         RecordPathState::Replaced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::create_directory(folder.Path() / "d");
        const fs::path path = folder.Path() / "d" / "r.csv";
        LinuxRecordFiles files = NoMeter();
        OpenedRecordFile opened = files.Open(path.string(), "E:");
        ASSERT_TRUE(opened.file) << opened.reason;
        c.change(path);
        EXPECT_EQ(opened.file->PathState(), c.state);
        std::string reason;
        EXPECT_TRUE(opened.file->Append("line\r\n", reason)) << reason;
    }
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
