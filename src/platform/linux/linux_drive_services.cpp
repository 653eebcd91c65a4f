// Drive letters and uncached transfers for the drive channel on Linux.
#include "platform/linux/linux_drive_services.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/linux/drive_path.h"

namespace pelmar {

LinuxDriveServices::LinuxDriveServices(std::filesystem::path systemRoot,
                                       EnvironmentLookup environment)
    : m_systemRoot(std::move(systemRoot)), m_environment(std::move(environment)) {}

const DriveTable& LinuxDriveServices::Table() {
    if (!m_table) {
        m_table = BuildDriveTable(m_systemRoot, m_environment);
        if (m_log->Enabled(LogTopic::Drives)) TellLetters(*m_table);
    }
    return *m_table;
}

void LinuxDriveServices::TellLetters(const DriveTable& table) const {
    int lettered = 0;
    for (int index = 0; index < kDriveLetterCount; ++index) {
        const Drive& drive = table[index];
        if (drive.kind == DriveKind::NoRoot) continue;
        ++lettered;
        const char letter = static_cast<char>(kFirstDriveLetter + index);
        const std::string variable = std::string("PELMAR_DRIVE_") + letter;
        const std::optional<std::string> bound = m_environment(variable);
        const std::string source =
            bound && !bound->empty() ? ", bound by " + variable : std::string(", a mount");
        m_log->Say(LogTopic::Drives, std::string(1, letter) + ": is " + drive.folder + " (" +
                                         DriveKindName(drive.kind) + source + ")");
    }
    if (lettered == 0) m_log->Say(LogTopic::Drives, "no drive got a letter D: to Z:");
}

DriveKind LinuxDriveServices::KindOfDrive(const char* root) {
    std::optional<int> index = ParseDriveRoot(root);
    return index ? Table()[*index].kind : DriveKind::NoRoot;
}

Drive LinuxDriveServices::DriveAt(char letter) {
    std::optional<int> index = DriveIndex(letter);
    return index ? Table()[*index] : Drive{};
}

DriveClaim LinuxDriveServices::ClaimDrive(const char* root) {
    m_claim.Reset();
    const std::optional<int> index = ParseDriveRoot(root);
    if (!index) return DriveClaim::Unavailable;
    const Drive& drive = Table()[*index];
    if (drive.kind == DriveKind::NoRoot) return DriveClaim::Unavailable;
    // The root rather than DATA.TXT: its inode is the same for every panel on any file
    // system, and the meter's own files are only ever opened for a transfer.
    UniqueFd folder(open(drive.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) {
        m_lastFailure = drive.folder + ": " + std::strerror(errno);
        return DriveClaim::Unavailable;
    }
    int locked = -1;
    do {
        locked = flock(folder.Get(), LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno == EWOULDBLOCK) return DriveClaim::HeldElsewhere;
        m_lastFailure = drive.folder + ": " + std::strerror(errno);
        return DriveClaim::Unavailable;
    }
    m_claim = std::move(folder);
    return DriveClaim::Claimed;
}

DriveServices::FileHandle LinuxDriveServices::OpenForRead(const char* path) {
    return Open(path, TransferDirection::Read);
}

DriveServices::FileHandle LinuxDriveServices::OpenForWrite(const char* path, CreateMode create) {
    return Open(path, create == CreateMode::CreateIfMissing ? TransferDirection::WriteCreating
                                                            : TransferDirection::Write);
}

DriveServices::FileHandle LinuxDriveServices::Open(const char* path, TransferDirection direction) {
    std::optional<DriveFile> target = ParseDriveFile(path);
    if (!target) {
        return Refuse(std::string(path != nullptr ? path : "(no path)") +
                      ": not a file at the top of a drive");
    }
    const Drive& drive = Table()[target->driveIndex];
    if (drive.kind == DriveKind::NoRoot) return Refuse(std::string(path) + ": no such drive");

    // Built in a kept buffer: a poll then allocates nothing.
    m_path.assign(drive.folder).append(1, '/').append(target->name);
    OpenFile open{UncachedFile::Open(m_path, direction, !m_directRefused[target->driveIndex]),
                  target->driveIndex};
    if (!open.file.IsOpen()) return Refuse(m_path + ": " + open.file.Failure());
    NoteDirectRefusal(open);
    const FileHandle handle = open.file.Fd();
    m_open.push_back(std::move(open));
    return handle;
}

LinuxDriveServices::OpenFile* LinuxDriveServices::Find(FileHandle handle) {
    auto found = std::find_if(m_open.begin(), m_open.end(),
                              [handle](const OpenFile& open) { return open.file.Fd() == handle; });
    return found != m_open.end() ? &*found : nullptr;
}

void LinuxDriveServices::NoteDirectRefusal(const OpenFile& open) {
    if (open.file.DirectRefused()) m_directRefused.set(open.driveIndex);
}

DriveServices::FileHandle LinuxDriveServices::Refuse(std::string why) {
    m_lastFailure = std::move(why);
    return kNoFile;
}

bool LinuxDriveServices::QuerySize(FileHandle file) {
    if (Find(file) != nullptr) return true;
    m_lastFailure = "not an open file";
    return false;
}

long LinuxDriveServices::ReadBlock(FileHandle file, void* block, std::size_t size) {
    OpenFile* open = Find(file);
    if (open == nullptr) return Refuse("not an open file");
    long moved = open->file.ReadStart(block, size);
    NoteDirectRefusal(*open);
    if (moved < 0) m_lastFailure = m_path + ": " + open->file.Failure();
    return moved;
}

long LinuxDriveServices::WriteBlock(FileHandle file, const void* block, std::size_t size) {
    OpenFile* open = Find(file);
    if (open == nullptr) return Refuse("not an open file");
    long moved = open->file.WriteStart(block, size);
    NoteDirectRefusal(*open);
    if (moved < 0) m_lastFailure = m_path + ": " + open->file.Failure();
    return moved;
}

void LinuxDriveServices::Close(FileHandle file) {
    // Only handles this object gave out are closed: a stray number never closes someone
    // else's descriptor.
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                [file](const OpenFile& open) { return open.file.Fd() == file; }),
                 m_open.end());
}

}  // namespace pelmar
