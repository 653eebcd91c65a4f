// The panel's own drive channel over the Linux drive services against a mounted meter-sim:
// the meter is found like a real one, every command shows its effect in the next poll, and
// a burst of commands arrives whole and in order.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/device_state.h"
#include "link/drive_channel.h"
#include "meter_fixture.h"
#include "platform/linux/linux_drive_services.h"
#include "support/recording_failure_handler.h"

namespace metersim {
namespace {

using pelmar::DeviceState;

// The panel's side: the Linux drive services with letter D bound to the mount, and a
// channel over them, as the panel builds them. Their system root holds no mount table, so
// meters that other tests mount meanwhile cannot answer in this one's place.
struct Panel {
    Panel(const std::string& systemRoot, const std::string& mountPoint)
        : drives(systemRoot, [mountPoint](const std::string& name) -> std::optional<std::string> {
              if (name == "PELMAR_DRIVE_D") return mountPoint;
              return std::nullopt;
          }) {}

    DeviceState state;
    pelmar::LinuxDriveServices drives;
    pelmar::RecordingFailureHandler failure;
    pelmar::DriveChannel channel{state, drives, failure};
};

class MeterLink : public MountedMeterTest {
protected:
    void Mounted() override {
        panel = std::make_unique<Panel>(meter->Folder(), meter->MountPoint());
    }
    void Unmounting() override { panel.reset(); }

    void Connect() {
        panel->channel.ScanDrives();
        ASSERT_EQ(panel->channel.m_bLinkDown, 0) << "the meter was not found";
        ASSERT_EQ(panel->channel.m_szRoot[0], 'D');
    }

    DeviceState Poll() {
        panel->channel.ReadStatus();
        EXPECT_EQ(panel->channel.m_bLinkDown, 0);
        EXPECT_TRUE(panel->failure.events.empty());
        return panel->state;
    }

    std::unique_ptr<Panel> panel;
};

TEST_F(MeterLink, IsARemovableDriveInTheMountTable) {
    // No binding: the letter comes from /proc/self/mountinfo, as a real meter's would.
    pelmar::LinuxDriveServices drives;
    bool found = false;
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        const pelmar::Drive drive = drives.DriveAt(letter);
        if (drive.folder != meter->MountPoint()) continue;
        found = true;
        EXPECT_EQ(drive.kind, pelmar::DriveKind::Removable);
    }
    // Other tests' meters may have taken every free letter first; only then is it missing.
    if (!found) GTEST_SKIP() << "no free drive letter was left for this mount";
}

TEST_F(MeterLink, IsFoundByTheScanAndTellsWhoItIs) {
    if (!Mount({"--kind", "4", "--serial", "4321", "--firmware", "3.07", "--made", "19-07-04"})) {
        return;
    }
    Connect();
    const DeviceState& s = panel->state;
    EXPECT_EQ(s.m_nPcLink, 0);
    EXPECT_EQ(s.m_nKind, 4);
    EXPECT_EQ(s.m_nSerial, 4321);
    EXPECT_EQ(s.m_strFirmware, "3.07");
    EXPECT_EQ(s.m_nMadeYear, 19);
    EXPECT_EQ(s.m_nMadeMonth, 7);
    EXPECT_EQ(s.m_nMadeDay, 4);
}

TEST_F(MeterLink, HeldByAnotherPanelIsPassedOver) {
    if (!Mount({"--pc-link", "1"})) return;
    panel->channel.ScanDrives();
    EXPECT_EQ(panel->channel.m_bLinkDown, 1);
    EXPECT_EQ(panel->state.m_nPcLink, 1);
}

TEST_F(MeterLink, ShowsEachCommandInTheNextPoll) {
    Connect();
    struct IntCase {
        const char* command;
        int DeviceState::*member;
        int value;
    };
    const IntCase ints[] = {
        {"l1", &DeviceState::m_nPcLink, 1},         {"S3", &DeviceState::m_nMode, 3},
        {"O130", &DeviceState::m_nSound, 130},      {"U1", &DeviceState::m_nBacklight, 1},
        {"R2", &DeviceState::m_nLogInterval, 2},    {"V", &DeviceState::m_nLogCount, 1},
        {"V", &DeviceState::m_nLogCount, 2},        {"e", &DeviceState::m_nLogCount, 0},
        {"u25,06,30\r", &DeviceState::m_nMonth, 6}, {"t07,45,0\r", &DeviceState::m_nHour, 7},
        {"l0", &DeviceState::m_nPcLink, 0},
    };
    for (const IntCase& c : ints) {
        panel->channel.SendCommand(c.command);
        EXPECT_EQ(Poll().*c.member, c.value) << c.command;
    }
    struct RealCase {
        const char* command;
        double DeviceState::*member;
        double value;
    };
    const RealCase reals[] = {
        {"A123.000000", &DeviceState::m_dAlphaThr, 123},
        {"B456.500000", &DeviceState::m_dBetaThr, 456.5},
        {"C399999.900000", &DeviceState::m_dGammaThr, 399999.9},
        {"D2500.000000", &DeviceState::m_dDoseThr, 2500},
        {"T90.000000", &DeviceState::m_dSearchThr, 90},
        {"P0.216667", &DeviceState::m_dBackground, 0.216667},
        {"P0.0", &DeviceState::m_dBackground, 0},
        {"d", &DeviceState::m_dDose, 0},
    };
    for (const RealCase& c : reals) {
        panel->channel.SendCommand(c.command);
        EXPECT_EQ(Poll().*c.member, c.value) << c.command;
    }
}

TEST_F(MeterLink, RaisesTheAlarmBitAboveTheThreshold) {
    if (!Mount({"--background", "100"})) return;  // 60 µSv/h against the default 0.3
    Connect();
    EXPECT_EQ(Poll().m_nStatusBits & 1, 1);
    panel->channel.SendCommand("C1000.000000");
    EXPECT_EQ(Poll().m_nStatusBits & 1, 0);
}

TEST_F(MeterLink, TakesABurstOfCommandsWholeAndInOrder) {
    Connect();
    const std::vector<std::string> burst = {"S0", "O131", "U1", "R4", "T250.000000"};
    const std::size_t before = meter->LogLines().size();
    for (const std::string& command : burst) panel->channel.SendCommand(command.c_str());
    const auto lines = meter->LogLines();
    ASSERT_EQ(lines.size(), before + burst.size());
    for (std::size_t i = 0; i < burst.size(); ++i) {
        EXPECT_NE(lines[before + i].find(" ok \"" + burst[i] + "\""), std::string::npos)
            << lines[before + i];
    }
    const DeviceState s = Poll();
    EXPECT_EQ(s.m_nMode, 0);
    EXPECT_EQ(s.m_nSound, 131);
    EXPECT_EQ(s.m_nBacklight, 1);
    EXPECT_EQ(s.m_nLogInterval, 4);
    EXPECT_EQ(s.m_dSearchThr, 250);
}

TEST_F(MeterLink, LogsEveryPollAndEndsCleanlyAfterTheExitCommands) {
    Connect();
    for (const char* command : {"Z", "l0", "a"}) panel->channel.SendCommand(command);
    const auto lines = meter->LogLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines.front().find(" ok \"2\""), std::string::npos) << "the scan's poll";
    EXPECT_EQ(meter->Stop(), 0);
    EXPECT_FALSE(meter->IsMounted());
}

}  // namespace
}  // namespace metersim
