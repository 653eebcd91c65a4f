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

#include "link/drive_path.h"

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
        const char letter = DriveLetter(index);
        const std::string variable = std::string("PELMAR_DRIVE_") + letter;
        const std::optional<std::string> bound = m_environment(variable);
        const std::string source =
            bound && !bound->empty() ? ", bound by " + variable : std::string(", a mount");
        m_log->Say(LogTopic::Drives, std::string(1, letter) + ": is " + drive.folder + " (" +
                                         DriveKindName(drive.kind) + source + ")");
    }
    if (lettered == 0) m_log->Say(LogTopic::Drives, "no drive got a letter " + ScannedLetters());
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

namespace {

// Two zero-terminated names alike, without a call: they are a dozen bytes.
bool SameName(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b) {
        if (*a == '\0') return true;
    }
    return false;
}

}  // namespace

const LinuxDriveServices::ResolvedFile* LinuxDriveServices::Resolve(const char* name) {
    if (name == nullptr) {
        Refuse("(no path): not a file at the top of a drive");
        return nullptr;
    }
    for (const ResolvedFile& known : m_resolved) {
        if (known.driveIndex >= 0 && SameName(known.name.data(), name)) return &known;
    }
    std::optional<DriveFile> target = ParseDriveFile(name);
    if (!target) {
        Refuse(std::string(name) + ": not a file at the top of a drive");
        return nullptr;
    }
    const Drive& drive = Table()[target->driveIndex];
    if (drive.kind == DriveKind::NoRoot) {
        Refuse(std::string(name) + ": no such drive");
        return nullptr;
    }
    // The older of the two gives way: a scan passes over other drives' files before it takes
    // its drive's two.
    ResolvedFile& slot = m_resolved[m_nextResolved];
    const std::size_t length = std::strlen(name);
    if (length >= slot.name.size()) {
        // Not kept: the one slot for names past the table's width.
        m_unkept.path.assign(drive.folder).append(1, '/').append(target->name);
        m_unkept.driveIndex = target->driveIndex;
        return &m_unkept;
    }
    m_nextResolved = (m_nextResolved + 1) % m_resolved.size();
    std::memcpy(slot.name.data(), name, length + 1);
    slot.path.assign(drive.folder).append(1, '/').append(target->name);
    slot.driveIndex = target->driveIndex;
    return &slot;
}

DriveServices::FileHandle LinuxDriveServices::Open(const char* path, TransferDirection direction) {
    const ResolvedFile* file = Resolve(path);
    if (file == nullptr) return kNoFile;
    // Opened where it is kept: the entry's room is the vector's, reused from poll to poll.
    OpenFile& open = m_open.emplace_back();
    open.driveIndex = file->driveIndex;
    open.path = &file->path;
    open.file = UncachedFile::Open(file->path, direction, !m_directRefused[file->driveIndex]);
    if (!open.file.IsOpen()) {
        const FileHandle refused = Refuse(file->path + ": " + open.file.Failure());
        m_open.pop_back();
        return refused;
    }
    NoteDirectRefusal(open);
    return open.file.Fd();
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
    if (moved < 0) m_lastFailure = *open->path + ": " + open->file.Failure();
    return moved;
}

long LinuxDriveServices::WriteBlock(FileHandle file, const void* block, std::size_t size) {
    OpenFile* open = Find(file);
    if (open == nullptr) return Refuse("not an open file");
    long moved = open->file.WriteStart(block, size);
    NoteDirectRefusal(*open);
    if (moved < 0) m_lastFailure = *open->path + ": " + open->file.Failure();
    return moved;
}

void LinuxDriveServices::Close(FileHandle file) {
    // Only handles this object gave out are closed: a stray number never closes someone
    // else's descriptor.
    OpenFile* open = Find(file);
    if (open == nullptr) return;
    // The order of the open files means nothing: the last takes the closed one's place.
    if (open != &m_open.back()) std::swap(*open, m_open.back());
    m_open.pop_back();
}

}  // namespace pelmar
