// Building the drive letter table from the environment and the mount table.
#include "platform/linux/drive_table.h"

#include <cstdlib>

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
        const char letter = static_cast<char>(kFirstDriveLetter + index);
        std::optional<std::string> folder = environment(std::string("PELMAR_DRIVE_") + letter);
        if (folder && !folder->empty()) table[index] = Drive{DriveKind::Removable, *folder};
    }

    int next = 0;
    for (const MountEntry& mount : ReadMountTable(systemRoot / "proc/self/mountinfo")) {
        std::optional<DriveKind> kind = DriveKindOfMount(mount, systemRoot);
        if (!kind) continue;
        while (next < kDriveLetterCount && table[next].kind != DriveKind::NoRoot) ++next;
        if (next == kDriveLetterCount) break;
        table[next] = Drive{*kind, mount.target};
    }
    return table;
}

}  // namespace pelmar
