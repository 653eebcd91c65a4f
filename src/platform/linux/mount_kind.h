// Which kind of drive a mount makes, judged by its file system type and, for a volume on a
// block device, by that device's disk in sysfs.
#pragma once

#include <filesystem>
#include <optional>

#include "link/drive_services.h"
#include "platform/linux/mount_table.h"

namespace pelmar {

// The meter stand-in's FUSE type ("fuse." and its subtype): its mounts are removable drives.
inline constexpr const char* kMeterStandInFsType = "fuse.pelmar-meter";

// The kind of drive `mount` is, or nothing for a mount that gets no letter: pseudo and
// virtual file systems, FUSE mounts other than the stand-in and network ones, read-only
// images, and mounts that show only a folder or file of a volume. "/" is always fixed.
// sysfs is read under `systemRoot`.
std::optional<DriveKind> DriveKindOfMount(const MountEntry& mount,
                                          const std::filesystem::path& systemRoot);

// The kind of the disk behind block device MAJOR:MINOR (a partition counts as its disk):
// optical for sr* or major 11, removable when the disk says so or sits on the USB bus,
// otherwise fixed, also when sysfs does not know the device.
DriveKind KindOfBlockDevice(const std::filesystem::path& systemRoot, unsigned major,
                            unsigned minor);

}  // namespace pelmar
