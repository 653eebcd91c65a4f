// Classification of mounts into drive kinds.
#include "platform/linux/mount_kind.h"

#include <libmount/libmount.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace pelmar {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kScsiCdromMajor = 11;

// Named here as well as asked of libmount, so that a libmount with shorter lists still
// keeps these from taking letters a meter may need.
constexpr std::string_view kNetworkTypes[] = {
    "nfs",   "nfs4",        "cifs",      "smb3",           "smbfs",          "sshfs",
    "9p",    "ceph",        "afs",       "glusterfs",      "fuse.glusterfs", "fuse.sshfs",
    "davfs", "fuse.rclone", "fuse.s3fs", "fuse.curlftpfs",
};
constexpr std::string_view kNoLetterTypes[] = {
    "proc",
    "sysfs",
    "tmpfs",
    "devtmpfs",
    "cgroup",
    "cgroup2",
    "overlay",
    "securityfs",
    "debugfs",
    "tracefs",
    "mqueue",
    "pstore",
    "bpf",
    "autofs",
    "devpts",
    "hugetlbfs",
    "configfs",
    "fusectl",
    "binfmt_misc",
    "efivarfs",
    "ramfs",
    "nsfs",
    "rpc_pipefs",
    "selinuxfs",
    // Read-only images (snaps, a live system's layers) are no drive of the operator's.
    "squashfs",
};

template <std::size_t N>
bool IsOneOf(std::string_view type, const std::string_view (&types)[N]) {
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

bool IsFuseWithoutDevice(std::string_view type) {
    // "fuseblk" (ntfs-3g, exfat-fuse) has a real block device and is judged by it.
    return type == "fuse" || type.substr(0, 5) == "fuse.";
}

bool FileSaysOne(const fs::path& file) {
    std::ifstream in(file);
    char first = '\0';
    return in.get(first) && first == '1';
}

}  // namespace

std::optional<DriveKind> DriveKindOfMount(const MountEntry& mount, const fs::path& systemRoot) {
    const std::string& type = mount.fsType;
    if (mount.target == "/") return DriveKind::Fixed;
    if (mount.fsRoot != "/") return std::nullopt;
    if (type == kMeterStandInFsType) return DriveKind::Removable;
    if (IsOneOf(type, kNetworkTypes) || mnt_fstype_is_netfs(type.c_str())) {
        return DriveKind::Remote;
    }
    if (IsOneOf(type, kNoLetterTypes) || mnt_fstype_is_pseudofs(type.c_str()) ||
        IsFuseWithoutDevice(type)) {
        return std::nullopt;
    }
    return KindOfBlockDevice(systemRoot, mount.major, mount.minor);
}

DriveKind KindOfBlockDevice(const fs::path& systemRoot, unsigned major, unsigned minor) {
    if (major == kScsiCdromMajor) return DriveKind::Optical;
    std::error_code error;
    const fs::path root = fs::canonical(systemRoot, error);
    if (error) return DriveKind::Fixed;
    const std::string id = std::to_string(major) + ":" + std::to_string(minor);
    fs::path disk = fs::canonical(root / "sys/dev/block" / id, error);
    if (error) return DriveKind::Fixed;
    if (fs::exists(disk / "partition", error)) disk = disk.parent_path();

    if (disk.filename().string().rfind("sr", 0) == 0) return DriveKind::Optical;
    if (FileSaysOne(disk / "removable")) return DriveKind::Removable;
    // Many USB disks and card readers leave `removable` at 0; their place on the bus shows.
    const std::string busPath = "/" + disk.lexically_relative(root).generic_string();
    if (busPath.find("/usb") != std::string::npos) return DriveKind::Removable;
    return DriveKind::Fixed;
}

}  // namespace pelmar
