// The real drive channel over LinuxDriveServices: folders bound to letters stand in for
// meters' disks, as an operator's PELMAR_DRIVE_<LETTER> bindings make them.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "fixed_environment.h"
#include "link/drive_channel.h"
#include "platform/linux/linux_drive_services.h"
#include "support/command_block_bytes.h"
#include "support/recording_failure_handler.h"
#include "support/status_record_text.h"
#include "support/test_data.h"
#include "temp_folder.h"

namespace pelmar {
namespace {

using testing::ReadWholeFile;
using testing::TempFolder;
using testing::WriteWholeFile;
namespace fs = std::filesystem;

class ChannelOnFolders : public ::testing::Test {
protected:
    // Binds each letter to a folder of its own under one temporary folder.
    void Bind(std::initializer_list<char> letters) {
        for (char letter : letters) {
            const fs::path folder = m_top / std::string(1, letter);
            fs::create_directory(folder);
            m_bindings[std::string("PELMAR_DRIVE_") + letter] = folder.string();
        }
    }
    fs::path Disk(char letter) const { return m_top / std::string(1, letter); }
    void MakeChannel() {
        m_drives = std::make_unique<LinuxDriveServices>(m_noSystem.Path(),
                                                        testing::FixedEnvironment(m_bindings));
        m_channel = std::make_unique<DriveChannel>(m_state, *m_drives, m_failure);
    }

    TempFolder m_top;
    TempFolder m_noSystem;
    testing::Variables m_bindings;
    DeviceState m_state;
    RecordingFailureHandler m_failure;
    std::unique_ptr<LinuxDriveServices> m_drives;
    std::unique_ptr<DriveChannel> m_channel;
};

TEST_F(ChannelOnFolders, ScanTakesTheFirstFreeMeterAndPollsOnlyCandidates) {
    Bind({'D', 'F', 'H', 'K'});
    // D has no data file, F's meter is held by another panel, H is free, K is never reached.
    WriteWholeFile(Disk('F') / "DATA.TXT", StatusRecord::Full().Set('l', "1").Text());
    WriteWholeFile(Disk('H') / "DATA.TXT", StatusRecord::Full().Set('M', "4321").Text());
    WriteWholeFile(Disk('K') / "DATA.TXT", StatusRecord::Full().Text());
    MakeChannel();

    m_channel->ScanDrives();

    EXPECT_EQ(m_channel->m_bLinkDown, 0);
    EXPECT_STREQ(m_channel->m_szRoot, "H:");
    EXPECT_STREQ(m_channel->m_szDataPath, "H:DATA.TXT");
    EXPECT_EQ(m_state.m_nSerial, 4321);
    EXPECT_TRUE(m_failure.events.empty());
    EXPECT_FALSE(fs::exists(Disk('D') / "ZATA.TXT"));
    EXPECT_EQ(ReadWholeFile(Disk('F') / "ZATA.TXT"), CommandBlockBytes("2"));
    EXPECT_EQ(ReadWholeFile(Disk('H') / "ZATA.TXT"), CommandBlockBytes("2"));
    EXPECT_FALSE(fs::exists(Disk('K') / "ZATA.TXT"));
}

// A user's stick with a text file of its own named DATA.TXT keeps exactly what it held.
TEST_F(ChannelOnFolders, AStrangersDataFileGetsNoCommandFile) {
    Bind({'E'});
    const std::string list = ReadTestData("link/shopping_list.txt");
    WriteWholeFile(Disk('E') / "DATA.TXT", list);
    MakeChannel();
    m_channel->ScanDrives();

    EXPECT_EQ(m_channel->m_bLinkDown, 1);
    EXPECT_TRUE(m_failure.events.empty());
    EXPECT_FALSE(fs::exists(Disk('E') / "ZATA.TXT"));
    EXPECT_EQ(ReadWholeFile(Disk('E') / "DATA.TXT"), list);
}

// Two panels on this machine: the one that scans second passes the meter over while the first
// holds it, however its meter reads, and takes it once the first has let it go.
TEST_F(ChannelOnFolders, AMeterClaimedByOnePanelIsPassedOverByTheNext) {
    Bind({'E'});
    WriteWholeFile(Disk('E') / "DATA.TXT", StatusRecord::Full().Text());
    MakeChannel();
    m_channel->ScanDrives();
    ASSERT_EQ(m_channel->m_bLinkDown, 0);

    LinuxDriveServices otherDrives(m_noSystem.Path(), testing::FixedEnvironment(m_bindings));
    DeviceState otherState;
    RecordingFailureHandler otherFailure;
    auto other = std::make_unique<DriveChannel>(otherState, otherDrives, otherFailure);
    fs::remove(Disk('E') / "ZATA.TXT");
    other->ScanDrives();
    EXPECT_EQ(other->m_bLinkDown, 1);
    EXPECT_FALSE(fs::exists(Disk('E') / "ZATA.TXT")) << "the second panel polled the meter";
    EXPECT_EQ(otherDrives.ClaimDrive("E:"), DriveClaim::HeldElsewhere);

    m_channel->ReleaseIoBlock();
    other->ScanDrives();
    EXPECT_EQ(other->m_bLinkDown, 0);
    EXPECT_TRUE(otherFailure.events.empty());
}

TEST_F(ChannelOnFolders, PollReadsTheDataFileAsItIsNow) {
    Bind({'E'});
    WriteWholeFile(Disk('E') / "DATA.TXT", StatusRecord::Full().Set('k', "7").Text());
    MakeChannel();
    m_channel->ScanDrives();
    ASSERT_EQ(m_channel->m_bLinkDown, 0);

    // Shorter than the last one: nothing of the older block may show behind its end.
    WriteWholeFile(Disk('E') / "DATA.TXT", "k12,Z");
    m_channel->ReadStatus();
    EXPECT_EQ(m_channel->m_bLinkDown, 0);
    EXPECT_EQ(m_state.m_nLogCount, 12);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_channel->ReceivedBlock()), 6),
              std::string("k12,Z\0", 6));
}

TEST_F(ChannelOnFolders, DataFileTurnedIntoAFifoFailsThePollWithoutHanging) {
    Bind({'E'});
    WriteWholeFile(Disk('E') / "DATA.TXT", StatusRecord::Full().Text());
    MakeChannel();
    m_channel->ScanDrives();
    ASSERT_EQ(m_channel->m_bLinkDown, 0);

    fs::remove(Disk('E') / "DATA.TXT");
    ASSERT_EQ(::mkfifo((Disk('E') / "DATA.TXT").c_str(), 0644), 0);
    m_channel->ReadStatus();
    EXPECT_EQ(m_channel->m_bLinkDown, 1);
    EXPECT_EQ(m_failure.events, (std::vector<std::string>{"StatusRead"}));
}

// A meter's disk that went away leaves its letter on a bare folder of the PC's own disk:
// the next poll fails, once, and neither it nor a closing command leaves a file there.
TEST_F(ChannelOnFolders, EmptiedFolderGetsNoCommandFile) {
    Bind({'E'});
    WriteWholeFile(Disk('E') / "DATA.TXT", StatusRecord::Full().Text());
    MakeChannel();
    m_channel->ScanDrives();
    ASSERT_EQ(m_channel->m_bLinkDown, 0);
    ASSERT_EQ(ReadWholeFile(Disk('E') / "ZATA.TXT"), CommandBlockBytes("2"))
        << "the scan created it";

    fs::remove(Disk('E') / "DATA.TXT");
    fs::remove(Disk('E') / "ZATA.TXT");
    m_channel->ReadStatus();
    m_channel->ReadStatus();
    EXPECT_FALSE(m_channel->TryCommandOnce("l0"));

    EXPECT_EQ(m_failure.events, (std::vector<std::string>{"Command"}));
    EXPECT_TRUE(fs::is_empty(Disk('E')));
}

// The same with a real mount detached under the panel, as `umount -l` does; in a mount
// namespace of this test's own, so no other process sees the mount.
TEST_F(ChannelOnFolders, DetachedMountGetsNoFileOnTheDiskBelow) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        GTEST_SKIP() << "no private mount namespace here (" << std::strerror(errno) << ")";
    }
    Bind({'E'});
    if (::mount("pelmar-meter", Disk('E').c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    }
    WriteWholeFile(Disk('E') / "DATA.TXT", StatusRecord::Full().Set('M', "77").Text());
    MakeChannel();
    m_channel->ScanDrives();
    ASSERT_EQ(m_channel->m_bLinkDown, 0);
    ASSERT_EQ(m_state.m_nSerial, 77);

    ASSERT_EQ(::umount2(Disk('E').c_str(), MNT_DETACH), 0) << std::strerror(errno);
    m_channel->ReadStatus();
    m_channel->SendCommand("V");
    EXPECT_FALSE(m_channel->TryCommandOnce("l0"));

    EXPECT_EQ(m_failure.events, (std::vector<std::string>{"Command"}));
    EXPECT_EQ(m_channel->m_bLinkDown, 1);
    EXPECT_TRUE(fs::is_empty(Disk('E')));
}

}  // namespace
}  // namespace pelmar
