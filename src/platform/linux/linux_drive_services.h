// The drive services on Linux: the scan's letters over folders and mounts, and uncached
// single-block transfers on the files at a drive's top.
#pragma once

#include <array>
#include <bitset>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "link/drive_services.h"
#include "link/link_log.h"
#include "platform/linux/drive_table.h"
#include "platform/linux/uncached_file.h"
#include "platform/linux/unique_fd.h"

namespace pelmar {

class LinuxDriveServices final : public DriveServices {
public:
    // `systemRoot` is where proc/self/mountinfo and sys/ are read ("/" on a live system, a
    // fixture tree in tests); `environment` supplies the PELMAR_DRIVE_<LETTER> bindings.
    // The letter table is built at the first query that needs it and then kept for the
    // object's life, so a drive's letter never moves under a connected meter and a poll
    // reads no mount table.
    explicit LinuxDriveServices(std::filesystem::path systemRoot = "/",
                                EnvironmentLookup environment = ProcessEnvironment());

    DriveKind KindOfDrive(const char* root) override;
    FileHandle OpenForRead(const char* path) override;
    // O_CREAT only for CreateMode::CreateIfMissing.
    FileHandle OpenForWrite(const char* path, CreateMode create) override;
    // The open already did the fstat that proves the file regular and its size readable;
    // this answers from it instead of asking the kernel a second time.
    bool QuerySize(FileHandle file) override;
    long ReadBlock(FileHandle file, void* block, std::size_t size) override;
    long WriteBlock(FileHandle file, const void* block, std::size_t size) override;
    void Close(FileHandle file) override;
    // A lock of this machine on the drive's root folder (flock), which every panel takes
    // alike: it works on a FUSE mount as on a vfat disk, as the kernel keeps it whatever
    // the file system, and it goes with the program's last descriptor, even after SIGKILL.
    DriveClaim ClaimDrive(const char* root) override;
    void ReleaseDrive() override { m_claim.Reset(); }
    // The file's path on this machine and the system's reason.
    std::string LastFailure() const override { return m_lastFailure; }

    // Where the letters are told, once, when the table is built: each drive's folder and
    // kind. Silent until set; the log must outlive these services.
    void SetLinkLog(LinkLog& log) { m_log = &log; }

    // The drive at a letter; NoRoot for a letter the scan does not cover.
    Drive DriveAt(char letter);

private:
    struct OpenFile {
        UncachedFile file;
        int driveIndex = -1;
        // For the diagnostics: where the file is, in m_resolved.
        const std::string* path = nullptr;
    };
    // A file at a drive's top as the channel names it ("D:DATA.TXT") and where it is on this
    // machine. The letter table never changes, so a name resolved once stays right.
    struct ResolvedFile {
        // "X:NAME" with its zero; a longer name is resolved at every open instead.
        std::array<char, 16> name{};
        std::string path;
        int driveIndex = -1;
    };

    const DriveTable& Table();
    // The file a name stands for, or nothing (with the reason in m_lastFailure). A name not
    // yet resolved, and every refusal, take a call out of the way of the poll's short path.
    const ResolvedFile* Resolve(const char* name);
    [[gnu::noinline]] const ResolvedFile* ResolveNew(const char* name);
    [[gnu::cold]] const ResolvedFile* RefuseName(const char* name);
    FileHandle Open(const char* path, TransferDirection direction);
    OpenFile* Find(FileHandle handle);
    // The entry of a handle given out, or nothing with the reason said.
    OpenFile* FindOpen(FileHandle handle);
    void NoteDirectRefusal(const OpenFile& open);
    // A transfer's count, its refusal of O_DIRECT and its failure noted.
    long NoteTransfer(const OpenFile& open, long moved);
    [[gnu::cold]] FileHandle Refuse(std::string why);
    [[gnu::cold]] FileHandle RefuseOpen(const OpenFile& open);
    void TellLetters(const DriveTable& table) const;

    std::filesystem::path m_systemRoot;
    EnvironmentLookup m_environment;
    std::optional<DriveTable> m_table;
    // Drives whose file system refused O_DIRECT once: later opens go straight to the synced
    // open instead of paying a failing open on every transfer.
    std::bitset<kDriveLetterCount> m_directRefused;
    std::vector<OpenFile> m_open;
    // The channel opens the same two files, its data file and its command file, on every
    // poll: both are resolved at their first open (the scan's poll of the drive it takes)
    // and then found by name alone.
    std::array<ResolvedFile, 2> m_resolved;
    std::size_t m_nextResolved = 0;
    // The entry the last name was found in.
    std::size_t m_lastResolved = 0;
    ResolvedFile m_unkept;
    std::string m_lastFailure;
    // The root folder of the claimed drive, open with its lock; closed on release.
    UniqueFd m_claim;
    LinkLog* m_log = &SilentLinkLog();
};

}  // namespace pelmar
