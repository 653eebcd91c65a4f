// The drive letter table built from a fixture system tree and the injected environment.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixed_environment.h"
#include "platform/linux/drive_table.h"
#include "platform/linux/linux_drive_services.h"
#include "temp_folder.h"

namespace pelmar {
namespace {

namespace fs = std::filesystem;
using testing::FixedEnvironment;

const fs::path kSystem = fs::path(PELMAR_LINUX_FIXTURES) / "system";
const fs::path kCrowded = fs::path(PELMAR_LINUX_FIXTURES) / "crowded";

// The fixture's mounts that get a letter (tests/data/linux/README.md), in the order they
// get them: the removable ones in mount order, then the others in mount order.
const std::vector<Drive> kFixtureDrives = {
    {DriveKind::Removable, "/media/op/MY CARD"},
    {DriveKind::Removable, "/media/op/FLOPPY"},
    {DriveKind::Removable, "/media/op/backup"},
    {DriveKind::Removable, "/tmp/meter"},
    {DriveKind::Fixed, "/"},
    {DriveKind::Fixed, "/home"},
    {DriveKind::Optical, "/media/op/CDROM"},
    {DriveKind::Remote, "/mnt/share"},
    {DriveKind::Remote, "/mnt/nas"},
    {DriveKind::Remote, "/mnt/remote"},
    {DriveKind::Fixed, "/srv"},
    {DriveKind::Fixed, "/var/data"},
};

// `bound` letters hold their folders as removable drives; the other letters, in order, hold
// `mounts` and then nothing.
void ExpectTable(const DriveTable& table, const std::map<char, std::string>& bound,
                 const std::vector<Drive>& mounts) {
    auto nextMount = mounts.begin();
    for (int i = 0; i < kDriveLetterCount; ++i) {
        const char letter = static_cast<char>('D' + i);
        SCOPED_TRACE(std::string("letter ") + letter);
        Drive wanted;
        if (auto found = bound.find(letter); found != bound.end()) {
            wanted = Drive{DriveKind::Removable, found->second};
        } else if (nextMount != mounts.end()) {
            wanted = *nextMount++;
        }
        EXPECT_EQ(table[i].kind, wanted.kind);
        EXPECT_EQ(table[i].folder, wanted.folder);
    }
}

TEST(DriveTable, RemovableVolumesTakeLettersBeforeTheRestEachInMountOrder) {
    ExpectTable(BuildDriveTable(kSystem, FixedEnvironment({})), {}, kFixtureDrives);
}

TEST(DriveTable, FixedVolumesNeverCrowdAMeterOut) {
    // Thirty fixed datasets mounted before a USB stick and the stand-in. The first dataset,
    // the stick and the stand-in are each mounted a second time: those take no letter.
    std::vector<Drive> wanted = {{DriveKind::Removable, "/media/op/STICK"},
                                 {DriveKind::Removable, "/tmp/meter"},
                                 {DriveKind::Fixed, "/"}};
    for (int i = 1; wanted.size() < kDriveLetterCount; ++i)
        wanted.push_back({DriveKind::Fixed, "/tank/ds" + std::to_string(i)});
    ExpectTable(BuildDriveTable(kCrowded, FixedEnvironment({})), {}, wanted);

    // A binding still takes its letter first; the stick and the meter move on.
    ExpectTable(BuildDriveTable(kCrowded, FixedEnvironment({{"PELMAR_DRIVE_D", "/bound"}})),
                {{'D', "/bound"}}, wanted);
}

TEST(DriveTable, EnvironmentBindingsTakeTheirLettersFirst) {
    ExpectTable(BuildDriveTable(kSystem, FixedEnvironment({{"PELMAR_DRIVE_D", "/srv/meter one"},
                                                           {"PELMAR_DRIVE_F", "/opt/meter"},
                                                           {"PELMAR_DRIVE_G", ""},
                                                           {"PELMAR_DRIVE_B", "/never"}})),
                {{'D', "/srv/meter one"}, {'F', "/opt/meter"}}, kFixtureDrives);
}

TEST(DriveTable, MountsPastTheLastLetterGetNone) {
    testing::TempFolder system;
    fs::create_directories(system / "proc/self");
    std::string mountinfo;
    for (int i = 0; i < 30; ++i) {
        mountinfo += std::to_string(100 + i) + " 1 0:" + std::to_string(200 + i) + " / /mnt/v" +
                     std::to_string(i) + " rw - ext4 /dev/x" + std::to_string(i) + " rw\n";
    }
    testing::WriteWholeFile(system / "proc/self/mountinfo", mountinfo);
    DriveTable table =
        BuildDriveTable(system.Path(), FixedEnvironment({{"PELMAR_DRIVE_Z", "/meter"}}));
    for (int i = 0; i < kDriveLetterCount - 1; ++i) {
        EXPECT_EQ(table[i].folder, "/mnt/v" + std::to_string(i));
    }
    EXPECT_EQ(table[kDriveLetterCount - 1].folder, "/meter");
}

TEST(DriveTable, MissingMountTableLeavesOnlyBindings) {
    testing::TempFolder system;
    ExpectTable(BuildDriveTable(system.Path(), FixedEnvironment({{"PELMAR_DRIVE_K", "/m"}})),
                {{'K', "/m"}}, {});
}

TEST(DriveTable, ServicesAnswerKindsFromTheTable) {
    LinuxDriveServices drives(kSystem, FixedEnvironment({}));
    EXPECT_EQ(drives.KindOfDrive("F:"), DriveKind::Removable);
    EXPECT_EQ(drives.KindOfDrive("J:"), DriveKind::Optical);
    EXPECT_EQ(drives.KindOfDrive("K:"), DriveKind::Remote);
    EXPECT_EQ(drives.KindOfDrive("H:"), DriveKind::Fixed);
    EXPECT_EQ(drives.KindOfDrive("Z:"), DriveKind::NoRoot);
    EXPECT_EQ(drives.DriveAt('G').folder, "/tmp/meter");
}

}  // namespace
}  // namespace pelmar
