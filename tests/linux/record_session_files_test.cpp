// The record on real files: the session's samples written once however often the record is
// stopped and started into the same file, the file's end found past a crash-cut line, and a
// record read back while the panel holds it open, to its last whole line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "history/record_load.h"
#include "panel/record_line.h"
#include "platform/linux/linux_record_bytes.h"
#include "platform/linux/linux_record_files.h"
#include "support/panel_rig.h"
#include "support/stepping_wall_clock.h"
#include "temp_folder.h"

namespace pelmar {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::TempFolder;
using testing::WriteWholeFile;

// The save dialog answered with one path.
class ChosenFiles : public LinuxRecordFiles {
public:
    // The dialog callback handed to the base only returns an empty string. The path comes from the
    // Choose override, which ignores its argument, so every answer names the same file.
    explicit ChosenFiles(fs::path path)
        : LinuxRecordFiles([](const std::string&) { return std::string(); }),
          m_path(std::move(path)) {}
    std::string Choose(const std::string&) override { return m_path.string(); }

private:
    fs::path m_path;
};

struct RecordingOnDisk : PanelRig {
    explicit RecordingOnDisk(const fs::path& path) : files(path) {
        dlg.m_stream.SetWallClock(wall);
        KeepRecord(files);
        // EXPECT rather than ASSERT, because ASSERT returns from the function, which a constructor
        // cannot do. After a failed start the test is marked failed but its body still runs.
        EXPECT_TRUE(Start());
    }
    // Every sample of the session as the record writes it, oldest first.
    std::string Session() const {
        // Built from the panel's history with the record's own line composer, so the tests compare
        // which samples were written and in what order, not the layout of a line.
        std::string lines;
        dlg.m_stream.History().ForEach(0, [&](const history::Sample& s) {
            lines += RecordLine(s, LocalInstantOf(s.time), *dlg.m_stream.Meter());
        });
        return lines;
    }
    SteppingWallClock wall;
    ChosenFiles files;
};

TEST(RecordOnDisk, StoppedAndStartedAgainTheFileHoldsEachSampleOnce) {
    TempFolder folder;
    const fs::path path = folder / "r.csv";
    RecordingOnDisk panel(path);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(panel.Tick());
    panel.dlg.OnRecordItem();  // the session so far, then live
    ASSERT_TRUE(panel.dlg.IsRecording());
    ASSERT_TRUE(panel.Tick());
    panel.dlg.OnRecordItem();  // stopped
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(panel.Tick());
    panel.dlg.OnRecordItem();  // the gap filled, nothing twice
    ASSERT_TRUE(panel.Tick());
    // Nine ticks have passed: 3 before the first start, 1 recorded live, 4 while stopped and 1
    // after the restart. Comparing the whole text catches a lost, doubled or misplaced sample and
    // also a second header.
    EXPECT_EQ(ReadWholeFile(path), RecordHeader() + panel.Session());
}

TEST(RecordOnDisk, AfterACrashCutLineOnlyTheNewerSamplesFollowOnALineOfTheirOwn) {
    TempFolder folder;
    const fs::path path = folder / "r.csv";
    RecordingOnDisk panel(path);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(panel.Tick());
    const std::string session = panel.Session();
    // An earlier run got the first two lines out whole and died inside the third.
    std::size_t cut = 0;
    // Each pass moves cut just past the next newline, so after two passes it is the offset where
    // the third line begins.
    for (int line = 0; line < 2; ++line) cut = session.find('\n', cut) + 1;
    // The fragment is the first 17 bytes of the third line, with no line end. The file thus ends
    // in the middle of a line.
    const std::string crashed = RecordHeader() + session.substr(0, cut) + session.substr(cut, 17);
    WriteWholeFile(path, crashed);
    panel.dlg.OnRecordItem();
    ASSERT_TRUE(panel.dlg.IsRecording());
    // The crashed bytes stay untouched. The added line end closes the fragment, and the third
    // sample is then written again in full, since only two lines were whole.
    EXPECT_EQ(ReadWholeFile(path), crashed + "\r\n" + session.substr(cut));

    const history::LoadedRecord loaded = history::LoadRecordAt(path, &OpenLinuxRecordBytes);
    ASSERT_NE(loaded.stream, nullptr);
    EXPECT_EQ(loaded.samples, 5u) << "the cut line is skipped, every sample there once";
    EXPECT_NE(loaded.message, "") << "the cut line is counted as bad";
}

TEST(RecordOnDisk, TheTailOfABigFileIsItsLastBytes) {
    TempFolder folder;
    const fs::path path = folder / "big.csv";
    // The filler alone is three times the tail, so the tail cannot be the whole file. The closing
    // "end" tells the last bytes from any other stretch of x.
    const std::string text = RecordHeader() + std::string(3 * kRecordTailBytes, 'x') + "end\r\n";
    WriteWholeFile(path, text);
    ChosenFiles files(path);
    const OpenedRecordFile opened = files.Open(path.string(), "E:");
    ASSERT_TRUE(opened.file) << opened.reason;
    EXPECT_EQ(opened.size, text.size());
    EXPECT_EQ(opened.tail, text.substr(text.size() - kRecordTailBytes));
    // Nothing exists at this path yet, so there is no earlier content to report.
    const OpenedRecordFile fresh = files.Open((folder / "new.csv").string(), "E:");
    EXPECT_EQ(fresh.size, 0u);
    EXPECT_EQ(fresh.tail, "");
}

TEST(RecordBytesOnLinux, ARecordTheRecordHoldsOpenIsReadAsItGrows) {
    TempFolder folder;
    const fs::path path = folder / "r.csv";
    RecordingOnDisk panel(path);
    panel.dlg.OnRecordItem();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(panel.Tick());
    // Recording has not been stopped here, so the samples can be read back only if their lines
    // reach the file while the record is still open.
    const history::LoadedRecord first = history::LoadRecordAt(path, &OpenLinuxRecordBytes);
    ASSERT_NE(first.stream, nullptr) << first.message;
    // Taken before the next tick, so that the second load can be held to exactly one sample more.
    const std::size_t kept = panel.dlg.m_stream.History().Size();
    EXPECT_EQ(first.samples, kept);
    EXPECT_EQ(first.message, "");
    ASSERT_TRUE(panel.Tick());
    const history::LoadedRecord second = history::LoadRecordAt(path, &OpenLinuxRecordBytes);
    ASSERT_NE(second.stream, nullptr);
    EXPECT_EQ(second.samples, kept + 1);
    EXPECT_EQ(second.stream->History().Newest().time, panel.dlg.m_stream.History().Newest().time);
}

TEST(RecordBytesOnLinux, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
    TempFolder folder;
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // An opener that waited would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        fs::path path;
        const char* reason;
    } cases[] = {
        {"a FIFO", folder / "fifo", "not a regular file"},
        {"a folder", folder.Path(), "Is a directory"},
        {"nothing", folder / "none.csv", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_EQ(OpenLinuxRecordBytes(c.path.string(), reason), nullptr);
        EXPECT_EQ(reason, c.reason);
    }
}

}  // namespace
}  // namespace pelmar
