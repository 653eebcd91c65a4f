// The mounts of a mount namespace as /proc/self/mountinfo lists them, read with libmount.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelmar {

struct MountEntry {
    std::string target;  // the mount point, with mountinfo's escapes (\040 for a blank) undone
    std::string fsType;  // "ext4", "fuse.sshfs", ...
    std::string fsRoot;  // the folder of the volume shown there: "/" for the whole volume
    unsigned major = 0;  // st_dev of the mount's files
    unsigned minor = 0;
};

// The mounts in the order they were made. An unreadable file gives none; a line libmount
// cannot parse is passed over.
std::vector<MountEntry> ReadMountTable(const std::filesystem::path& mountinfo);

}  // namespace pelmar
