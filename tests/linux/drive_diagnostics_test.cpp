// What the Linux drive services tell: the letters once, when the table is built, and the
// file and the system's reason for every open that fails.
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixed_environment.h"
#include "link/link_log.h"
#include "platform/linux/linux_drive_services.h"
#include "temp_folder.h"

namespace pelmar {
namespace {

namespace fs = std::filesystem;
using testing::FixedEnvironment;
using ::testing::IsEmpty;
using testing::TempFolder;

const fs::path kSystem = fs::path(PELMAR_LINUX_FIXTURES) / "system";

class LettersLog : public LinkLog {
public:
    explicit LettersLog(bool listening) : m_listening(listening) {}
    bool Enabled(LogTopic topic) const override { return m_listening && topic == LogTopic::Drives; }
    void Say(LogTopic topic, const std::string& line) override {
        if (topic == LogTopic::Drives) lines.push_back(line);
    }
    std::vector<std::string> lines;

private:
    bool m_listening;
};

TEST(DriveDiagnostics, TheLettersAreToldOnceWithTheirFoldersKindsAndSources) {
    LettersLog log(true);
    LinuxDriveServices drives(kSystem, FixedEnvironment({{"PELMAR_DRIVE_D", "/srv/meter"}}));
    drives.SetLinkLog(log);
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        const char root[] = {letter, ':', '\0'};
        drives.KindOfDrive(root);
    }
    drives.KindOfDrive("D:");

    // One line per letter that holds a drive, in letter order, the binding first.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.front(), "D: is /srv/meter (removable, bound by PELMAR_DRIVE_D)");
    std::size_t line = 0;
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        const Drive drive = drives.DriveAt(letter);
        if (drive.kind == DriveKind::NoRoot) continue;
        ASSERT_LT(line, log.lines.size()) << letter;
        EXPECT_EQ(
            log.lines[line++].rfind(std::string(1, letter) + ": is " + drive.folder + " (", 0), 0u)
            << letter;
    }
    EXPECT_EQ(line, log.lines.size());
    // Each kind by its name, wherever the table put it (tests/data/linux/README.md).
    for (const char* told :
         {": is / (fixed, a mount)", ": is /media/op/MY CARD (removable, a mount)",
          ": is /media/op/CDROM (optical, a mount)", ": is /mnt/share (network, a mount)"}) {
        EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [&](const std::string& l) {
            return l.size() > 1 && l.compare(1, std::string::npos, told) == 0;
        })) << told;
    }
}

TEST(DriveDiagnostics, NothingIsToldToALogThatDoesNotListen) {
    LettersLog log(false);
    LinuxDriveServices drives(kSystem, FixedEnvironment({}));
    drives.SetLinkLog(log);
    drives.KindOfDrive("D:");
    EXPECT_THAT(log.lines, IsEmpty());
}

// Each open that fails leaves the file's path on this machine and the reason.
TEST(DriveDiagnostics, AFailedOpenNamesTheFileAndTheSystemsReason) {
    TempFolder disk;
    fs::create_directory(disk / "DATA.TXT");  // a folder where the data file should be
    ASSERT_EQ(::mkfifo((disk / "FIFO.TXT").c_str(), 0644), 0);
    fs::create_symlink(disk / "elsewhere", disk / "LINK.TXT");
    TempFolder noSystem;
    LinuxDriveServices drives(noSystem.Path(),
                              FixedEnvironment({{"PELMAR_DRIVE_D", disk.Path().string()}}));
    const std::string top = disk.Path().string();

    struct Case {
        const char* path;
        bool forWrite;
        std::string reason;
    };
    const Case cases[] = {
        {"D:MISSING.TXT", false, top + "/MISSING.TXT: " + std::strerror(ENOENT)},
        {"D:ZATA.TXT", true, top + "/ZATA.TXT: " + std::strerror(ENOENT)},
        {"D:DATA.TXT", false, top + "/DATA.TXT: not a regular file"},
        {"D:FIFO.TXT", false, top + "/FIFO.TXT: not a regular file"},
        {"D:LINK.TXT", false, top + "/LINK.TXT: " + std::strerror(ELOOP)},
        {"Q:DATA.TXT", false, "Q:DATA.TXT: no such drive"},
        {"DATA.TXT", false, "DATA.TXT: not a file at the top of a drive"},
    };
    for (const Case& c : cases) {
        const DriveServices::FileHandle file =
            c.forWrite ? drives.OpenForWrite(c.path, CreateMode::ExistingOnly)
                       : drives.OpenForRead(c.path);
        EXPECT_EQ(file, DriveServices::kNoFile) << c.path;
        EXPECT_EQ(drives.LastFailure(), c.reason) << c.path;
    }
    // Nothing was created on the way.
    EXPECT_FALSE(fs::exists(disk / "ZATA.TXT"));
}

}  // namespace
}  // namespace pelmar
