// Building the drive letter table from the environment and the mount table.
#include "platform/linux/drive_table.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/linux/mount_kind.h"
#include "platform/linux/mount_table.h"

namespace pelmar {

EnvironmentLookup ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

DriveTable BuildDriveTable(const std::filesystem::path& systemRoot,
                           const EnvironmentLookup& environment) {
    DriveTable table;
    for (int index = 0; index < kDriveLetterCount; ++index) {
        const char letter = DriveLetter(index);
        std::optional<std::string> folder = environment(std::string("PELMAR_DRIVE_") + letter);
        if (folder && !folder->empty()) table[index] = Drive{DriveKind::Removable, *folder};
    }

    // Each volume once: a bind mount of a whole volume shown again elsewhere is the same
    // drive, and would only take a letter a meter may need.
    std::vector<std::pair<DriveKind, std::string>> drives;
    std::set<std::pair<unsigned, unsigned>> volumes;
    for (const MountEntry& mount : ReadMountTable(systemRoot / "proc/self/mountinfo")) {
        const std::optional<DriveKind> kind = DriveKindOfMount(mount, systemRoot);
        if (!kind || !volumes.insert({mount.major, mount.minor}).second) continue;
        drives.emplace_back(*kind, mount.target);
    }
    // Removable volumes first, each group in mount order: a machine with many fixed mounts
    // (datasets, subvolumes) must not leave a meter plugged in last without a letter.
    std::stable_partition(drives.begin(), drives.end(),
                          [](const auto& drive) { return drive.first == DriveKind::Removable; });
    int next = 0;
    for (auto& [kind, folder] : drives) {
        while (next < kDriveLetterCount && table[next].kind != DriveKind::NoRoot) ++next;
        if (next == kDriveLetterCount) break;
        table[next] = Drive{kind, std::move(folder)};
    }
    return table;
}

}  // namespace pelmar
