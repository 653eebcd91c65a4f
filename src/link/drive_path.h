// The drive letters the scan covers and the drive paths the channel names, "X:" for a
// drive's root and "X:NAME" for a file at its top: one grammar for the channel and every
// platform's drive services, checked before anything is asked of the system. NAME comes
// from the meter's disk side of the program and is outside input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmar {

// The scan's letters, "D" to "Z", upper case.
constexpr char kFirstDriveLetter = 'D';
constexpr char kLastDriveLetter = 'Z';
constexpr int kDriveLetterCount = kLastDriveLetter - kFirstDriveLetter + 1;

// "D: to Z:", the scan's letters as the diagnostics name them.
std::string ScannedLetters();

// The index of one of the scan's letters, 0 for "D"; nothing for any other character.
std::optional<int> DriveIndex(char letter);

// The letter at an index 0..kDriveLetterCount-1.
char DriveLetter(int index);

// "X:" exactly, with X one of the scan's letters: the letter's index.
std::optional<int> ParseDriveRoot(const char* root);

struct DriveFile {
    int driveIndex;
    std::string_view name;
};

// "X:NAME" with NAME one plain file name at the top of the drive: not empty, no "/" or "\",
// not "." or "..". Anything else (an unknown letter, a missing ":") is nothing.
std::optional<DriveFile> ParseDriveFile(const char* path);

}  // namespace pelmar
