// Drive letters and uncached transfers for the drive channel on Windows.
#include "platform/win32/win32_drive_services.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "link/drive_path.h"
#include "platform/win32/win32_file_api.h"
#include "platform/win32/win32_system_message.h"

namespace pelmar {

namespace {

// "X:" exactly: the root "X:\" that GetDriveTypeW wants, with its backslash.
bool RootPath(const char* root, std::wstring& out) {
    if (!ParseDriveRoot(root)) return false;
    out.assign({static_cast<wchar_t>(root[0]), L':', L'\\'});
    return true;
}

// A character that may stand in a plain file name: printable ASCII, no separator, no
// wildcard, nothing the system would read as a device or stream.
bool IsNameCharacter(char c) {
    if (c <= ' ' || c > '~') return false;
    return std::strchr("\\/:*?\"<>|", c) == nullptr;
}

// "X:NAME" is drive-relative: on Windows it would name NAME in the process's current folder
// on that drive. The meter's files lie at the drive's top, so the path is opened as
// "X:\NAME", whatever that current folder is.
bool FilePath(const char* path, std::wstring& out) {
    const std::optional<DriveFile> file = ParseDriveFile(path);
    if (!file) return false;
    const std::string_view name = file->name;
    if (name.size() > MAX_PATH - 4) return false;
    if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) return false;
    out.assign({static_cast<wchar_t>(path[0]), L':', L'\\'});
    out.append(name.begin(), name.end());
    return true;
}

DriveKind KindOf(UINT type) {
    switch (type) {
        case DRIVE_REMOVABLE:
            return DriveKind::Removable;
        case DRIVE_FIXED:
        case DRIVE_RAMDISK:
            return DriveKind::Fixed;
        case DRIVE_REMOTE:
            return DriveKind::Remote;
        case DRIVE_CDROM:
            return DriveKind::Optical;
        case DRIVE_NO_ROOT_DIR:
            return DriveKind::NoRoot;
        default:
            return DriveKind::Unknown;
    }
}

bool WholeSectors(const void* block, std::size_t size) {
    return block != nullptr && reinterpret_cast<std::uintptr_t>(block) % kSectorSize == 0 &&
           size != 0 && size % kSectorSize == 0 && size <= MAXDWORD;
}

HANDLE AsHandle(DriveServices::FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

constexpr const char* kNotWholeSectors = "block not in whole sectors, as uncached transfers need";

}  // namespace

const Win32FileApi& SystemFileApi() {
    static const Win32FileApi api{
        &::GetDriveTypeW, &::CreateFileW,           &::GetFileType, &::GetFileInformationByHandle,
        &::GetFileSize,   &::GetLastError,          &::ReadFile,    &::WriteFile,
        &::CloseHandle,   &::GetVolumeInformationW, &::CreateMutexW};
    return api;
}

Win32DriveServices::Win32DriveServices(const Win32FileApi& api) : m_api(api) {}

Win32DriveServices::Win32DriveServices() : Win32DriveServices(SystemFileApi()) {}

Win32DriveServices::~Win32DriveServices() {
    ReleaseDrive();
}

// A named mutex in the machine's global namespace, so panels of every session meet there;
// its name comes from the volume, so the meter is the same one under any letter. The system
// closes the handle when the program ends, however it ends.
DriveClaim Win32DriveServices::ClaimDrive(const char* root) {
    ReleaseDrive();
    std::wstring path;
    if (!RootPath(root, path)) return DriveClaim::Unavailable;
    DWORD serial = 0;
    wchar_t name[64];
    if (m_api.getVolumeInformation(path.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr,
                                   0) != FALSE) {
        swprintf(name, 64, L"Global\\pelmar-meter-volume-%08lX",
                 static_cast<unsigned long>(serial));
    } else {
        // A volume that tells no serial number is known by its letter.
        swprintf(name, 64, L"Global\\pelmar-meter-drive-%lc", static_cast<wint_t>(path[0]));
    }
    HANDLE mutex = m_api.createMutex(nullptr, FALSE, name);
    const DWORD error = m_api.getLastError();
    if (mutex == nullptr) {
        // A panel of another user made it, and this one may not open it.
        if (error == ERROR_ACCESS_DENIED) return DriveClaim::HeldElsewhere;
        return DriveClaim::Unavailable;
    }
    if (error == ERROR_ALREADY_EXISTS) {
        m_api.closeHandle(mutex);
        return DriveClaim::HeldElsewhere;
    }
    m_claim = mutex;
    return DriveClaim::Claimed;
}

void Win32DriveServices::ReleaseDrive() {
    if (m_claim == nullptr) return;
    m_api.closeHandle(m_claim);
    m_claim = nullptr;
}

DriveKind Win32DriveServices::KindOfDrive(const char* root) {
    std::wstring path;
    if (!RootPath(root, path)) return DriveKind::NoRoot;
    return KindOf(m_api.getDriveType(path.c_str()));
}

DriveServices::FileHandle Win32DriveServices::OpenForRead(const char* path) {
    return Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

DriveServices::FileHandle Win32DriveServices::OpenForWrite(const char* path, CreateMode create) {
    return Open(path, GENERIC_WRITE, FILE_SHARE_WRITE,
                create == CreateMode::CreateIfMissing ? OPEN_ALWAYS : OPEN_EXISTING);
}

DriveServices::FileHandle Win32DriveServices::Open(const char* path, std::uint32_t access,
                                                   std::uint32_t share, std::uint32_t disposition) {
    std::wstring wide;
    if (!FilePath(path, wide)) {
        return Refuse(std::string(path != nullptr ? path : "(no path)") +
                      ": not a file at the top of a drive");
    }
    const std::string shown = Narrow(wide);
    // The reparse point itself is opened, never what it points to, so a link on the meter's
    // disk is seen and refused below.
    const HANDLE file =
        m_api.createFile(wide.c_str(), access, share, nullptr, disposition,
                         FILE_FLAG_NO_BUFFERING | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
        return Refuse(shown + ": " + SystemMessage(m_api.getLastError()));
    }

    // Only a regular file carries the meter's blocks: not a device, pipe or console, not a
    // folder, not a link.
    const char* refusal = nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    if (m_api.getFileType(file) != FILE_TYPE_DISK) {
        refusal = "not a disk file";
    } else if (!m_api.getFileInformation(file, &info)) {
        refusal = "no file information";
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        refusal = "a folder, not a file";
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        refusal = "a link (reparse point), not a file";
    }
    if (refusal != nullptr) {
        m_api.closeHandle(file);
        return Refuse(shown + ": " + refusal);
    }
    const FileHandle handle = reinterpret_cast<FileHandle>(file);
    m_open.push_back({handle, shown});
    return handle;
}

DriveServices::FileHandle Win32DriveServices::Refuse(std::string why) {
    m_lastFailure = std::move(why);
    return kNoFile;
}

const std::string* Win32DriveServices::PathOf(FileHandle file) {
    const auto found = std::find_if(m_open.begin(), m_open.end(),
                                    [file](const OpenFile& open) { return open.handle == file; });
    if (found != m_open.end()) return &found->path;
    m_lastFailure = "not an open file";
    return nullptr;
}

bool Win32DriveServices::QuerySize(FileHandle file) {
    const std::string* path = PathOf(file);
    if (path == nullptr) return false;
    DWORD high = 0;
    const DWORD low = m_api.getFileSize(AsHandle(file), &high);
    if (low != INVALID_FILE_SIZE) return true;
    const DWORD error = m_api.getLastError();
    if (error == NO_ERROR) return true;  // a size that only looks like the failure value
    m_lastFailure = *path + ": " + SystemMessage(error);
    return false;
}

long Win32DriveServices::ReadBlock(FileHandle file, void* block, std::size_t size) {
    const std::string* path = PathOf(file);
    if (path == nullptr) return -1;
    if (!WholeSectors(block, size)) return Fail(*path + ": " + kNotWholeSectors);
    // A fresh handle stands at the start of the file.
    DWORD got = 0;
    if (!m_api.readFile(AsHandle(file), block, static_cast<DWORD>(size), &got, nullptr)) {
        return Fail(*path + ": " + SystemMessage(m_api.getLastError()));
    }
    return static_cast<long>(got);
}

long Win32DriveServices::WriteBlock(FileHandle file, const void* block, std::size_t size) {
    const std::string* path = PathOf(file);
    if (path == nullptr) return -1;
    if (!WholeSectors(block, size)) return Fail(*path + ": " + kNotWholeSectors);
    DWORD put = 0;
    if (!m_api.writeFile(AsHandle(file), block, static_cast<DWORD>(size), &put, nullptr)) {
        return Fail(*path + ": " + SystemMessage(m_api.getLastError()));
    }
    return static_cast<long>(put);
}

long Win32DriveServices::Fail(std::string why) {
    m_lastFailure = std::move(why);
    return -1;
}

void Win32DriveServices::Close(FileHandle file) {
    const auto found = std::find_if(m_open.begin(), m_open.end(),
                                    [file](const OpenFile& open) { return open.handle == file; });
    if (found == m_open.end()) return;
    m_open.erase(found);
    m_api.closeHandle(AsHandle(file));
}

}  // namespace pelmar
