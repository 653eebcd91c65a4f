// The scan's drive letters (link/drive_path.h) and what each stands for on this machine.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "link/drive_path.h"
#include "link/drive_services.h"

namespace pelmar {

struct Drive {
    DriveKind kind = DriveKind::NoRoot;
    std::string folder;  // the drive's root; empty for NoRoot
};

using DriveTable = std::array<Drive, kDriveLetterCount>;

// Looks up an environment variable: its value, or nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment (getenv).
EnvironmentLookup ProcessEnvironment();

// Letters bound by PELMAR_DRIVE_<LETTER>=<folder> (not empty) are removable drives at that
// folder. The other letters are filled from `systemRoot`/proc/self/mountinfo, one per volume
// that gets a letter at all (a volume mounted again elsewhere counts once, at its first
// mount): the removable ones first, then the rest, each group in mount order. Volumes past
// the last free letter get none.
DriveTable BuildDriveTable(const std::filesystem::path& systemRoot,
                           const EnvironmentLookup& environment);

}  // namespace pelmar
