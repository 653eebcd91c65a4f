// Drive letters and uncached transfers for the drive channel on Linux.
#include "platform/linux/linux_drive_services.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/linux/drive_path.h"

namespace pelmar {

LinuxDriveServices::LinuxDriveServices(std::filesystem::path systemRoot,
                                       EnvironmentLookup environment)
    : m_systemRoot(std::move(systemRoot)), m_environment(std::move(environment)) {}

const DriveTable& LinuxDriveServices::Table() {
    if (!m_table) m_table = BuildDriveTable(m_systemRoot, m_environment);
    return *m_table;
}

DriveKind LinuxDriveServices::KindOfDrive(const char* root) {
    std::optional<int> index = ParseDriveRoot(root);
    return index ? Table()[*index].kind : DriveKind::NoRoot;
}

Drive LinuxDriveServices::DriveAt(char letter) {
    std::optional<int> index = DriveIndex(letter);
    return index ? Table()[*index] : Drive{};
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
    if (!target) return kNoFile;
    const Drive& drive = Table()[target->driveIndex];
    if (drive.kind == DriveKind::NoRoot) return kNoFile;

    // Built in a kept buffer: a poll then allocates nothing.
    m_path.assign(drive.folder).append(1, '/').append(target->name);
    OpenFile open{UncachedFile::Open(m_path, direction, !m_directRefused[target->driveIndex]),
                  target->driveIndex};
    if (!open.file.IsOpen()) return kNoFile;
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

bool LinuxDriveServices::QuerySize(FileHandle file) {
    return Find(file) != nullptr;
}

long LinuxDriveServices::ReadBlock(FileHandle file, void* block, std::size_t size) {
    OpenFile* open = Find(file);
    if (open == nullptr) return -1;
    long moved = open->file.ReadStart(block, size);
    NoteDirectRefusal(*open);
    return moved;
}

long LinuxDriveServices::WriteBlock(FileHandle file, const void* block, std::size_t size) {
    OpenFile* open = Find(file);
    if (open == nullptr) return -1;
    long moved = open->file.WriteStart(block, size);
    NoteDirectRefusal(*open);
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
