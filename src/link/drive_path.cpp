// Parsing of drive roots and drive file paths.
#include "link/drive_path.h"

namespace pelmar {

std::string ScannedLetters() {
    return std::string{kFirstDriveLetter, ':'} + " to " + std::string{kLastDriveLetter, ':'};
}

char DriveLetter(int index) {
    return static_cast<char>(kFirstDriveLetter + index);
}

std::optional<int> DriveIndex(char letter) {
    if (letter < kFirstDriveLetter || letter > kLastDriveLetter) return std::nullopt;
    return letter - kFirstDriveLetter;
}

std::optional<int> ParseDriveRoot(const char* root) {
    if (root == nullptr || root[0] == '\0' || root[1] != ':' || root[2] != '\0') {
        return std::nullopt;
    }
    return DriveIndex(root[0]);
}

std::optional<DriveFile> ParseDriveFile(const char* path) {
    if (path == nullptr || path[0] == '\0' || path[1] != ':') return std::nullopt;
    std::optional<int> index = DriveIndex(path[0]);
    std::string_view name(path + 2);
    // Without a separator in it, "." and ".." are the only names that leave the drive's top.
    if (!index || name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string_view::npos) {
        return std::nullopt;
    }
    return DriveFile{*index, name};
}

}  // namespace pelmar
