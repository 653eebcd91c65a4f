// Drive letters and uncached transfers for the drive channel on Linux.
#include "platform/linux/linux_drive_services.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// Every second's poll names two files already resolved and moves a block on each: that path
// is kept short, and what only a new name or a failure needs is out of its way.
const LinuxDriveServices::ResolvedFile* LinuxDriveServices::Resolve(const char* name) {
    if (name == nullptr) return RefuseName(name);
    // A poll names its two files in turn: the one not named last is looked at first.
    for (std::size_t turn = 1; turn <= m_resolved.size(); ++turn) {
        const std::size_t slot = (m_lastResolved + turn) % m_resolved.size();
        const ResolvedFile& known = m_resolved[slot];
        if (known.driveIndex >= 0 && SameName(known.name.data(), name)) {
            m_lastResolved = slot;
            return &known;
        }
    }
    return ResolveNew(name);
}

const LinuxDriveServices::ResolvedFile* LinuxDriveServices::ResolveNew(const char* name) {
    std::optional<DriveFile> target = ParseDriveFile(name);
    if (!target) return RefuseName(name);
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

const LinuxDriveServices::ResolvedFile* LinuxDriveServices::RefuseName(const char* name) {
    Refuse(std::string(name != nullptr ? name : "(no path)") +
           ": not a file at the top of a drive");
    return nullptr;
}

DriveServices::FileHandle LinuxDriveServices::Open(const char* path, TransferDirection direction) {
    const ResolvedFile* file = Resolve(path);
    if (file == nullptr) return kNoFile;
    // Opened in an entry a closed file left: the entries are reused from poll to poll.
    OpenFile* open = Find(kNoFile);
    if (open == nullptr) open = &m_open.emplace_back();
    open->driveIndex = file->driveIndex;
    open->path = &file->path;
    if (!open->file.Open(file->path.c_str(), direction, !m_directRefused[file->driveIndex]))
        return RefuseOpen(*open);
    NoteDirectRefusal(*open);
    return open->file.Fd();
}

// A closed entry's descriptor is -1, so Find(kNoFile) is the first free entry.
LinuxDriveServices::OpenFile* LinuxDriveServices::Find(FileHandle handle) {
    for (OpenFile& open : m_open) {
        if (open.file.Fd() == handle) return &open;
    }
    return nullptr;
}

LinuxDriveServices::OpenFile* LinuxDriveServices::FindOpen(FileHandle handle) {
    OpenFile* open = handle != kNoFile ? Find(handle) : nullptr;
    if (open == nullptr) Refuse("not an open file");
    return open;
}

void LinuxDriveServices::NoteDirectRefusal(const OpenFile& open) {
    if (open.file.DirectRefused()) m_directRefused.set(open.driveIndex);
}

DriveServices::FileHandle LinuxDriveServices::Refuse(std::string why) {
    m_lastFailure = std::move(why);
    return kNoFile;
}

DriveServices::FileHandle LinuxDriveServices::RefuseOpen(const OpenFile& open) {
    return Refuse(*open.path + ": " + open.file.Failure());
}

long LinuxDriveServices::NoteTransfer(const OpenFile& open, long moved) {
    NoteDirectRefusal(open);
    if (moved < 0) RefuseOpen(open);
    return moved;
}

bool LinuxDriveServices::QuerySize(FileHandle file) {
    return FindOpen(file) != nullptr;
}

long LinuxDriveServices::ReadBlock(FileHandle file, void* block, std::size_t size) {
    OpenFile* open = FindOpen(file);
    return open != nullptr ? NoteTransfer(*open, open->file.ReadStart(block, size)) : -1;
}

long LinuxDriveServices::WriteBlock(FileHandle file, const void* block, std::size_t size) {
    OpenFile* open = FindOpen(file);
    return open != nullptr ? NoteTransfer(*open, open->file.WriteStart(block, size)) : -1;
}

void LinuxDriveServices::Close(FileHandle file) {
    // Only handles this object gave out are closed: a stray number never closes someone
    // else's descriptor.
    OpenFile* open = file != kNoFile ? Find(file) : nullptr;
    if (open != nullptr) open->file.Close();
}

}  // namespace pelmar
