// The panel's drive paths, "X:" for a drive's root and "X:NAME" for a file at its top, taken
// apart safely: NAME comes from the meter's disk side of the program and is outside input.
#pragma once

#include <optional>
#include <string_view>

namespace pelmar {

constexpr char kFirstDriveLetter = 'D';
constexpr char kLastDriveLetter = 'Z';
constexpr int kDriveLetterCount = kLastDriveLetter - kFirstDriveLetter + 1;

// The table index of a drive letter 'D'..'Z'; nothing for any other character.
std::optional<int> DriveIndex(char letter);

// "X:" exactly, with X a drive letter: the letter's index.
std::optional<int> ParseDriveRoot(const char* root);

struct DriveFile {
    int driveIndex;
    std::string_view name;
};

// "X:NAME" with NAME one plain file name at the top of the drive: not empty, no "/" or "\",
// not "." or "..". Anything else (an unknown letter, a missing ":") is nothing.
std::optional<DriveFile> ParseDriveFile(const char* path);

}  // namespace pelmar
