// What the drive channel needs of the operating system: drive letters and their kind, and
// uncached single-block file transfers. Implemented under src/platform/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pelmar {

enum class DriveKind {
    NoRoot,     // nothing at this letter
    Removable,  // the only kind that can be a meter
    Fixed,
    Remote,
    Optical,
    Unknown,
};

// Whether opening the command file may create it. Only the scan's poll of a drive it has just
// found removable, with its data file present, creates the file; every later open asks for an
// existing one, so a meter whose disk has gone (its mount detached, the letter now naming a
// bare folder on the PC's own disk) fails the transfer instead of leaving a file there.
// On Linux the difference is O_CREAT; on Windows OPEN_ALWAYS against OPEN_EXISTING.
enum class CreateMode {
    CreateIfMissing,
    ExistingOnly,
};

// What a claim on a meter's drive gave (ClaimDrive).
enum class DriveClaim {
    Claimed,        // this panel holds the drive until ReleaseDrive
    HeldElsewhere,  // another panel on this PC is taking or holds the meter there
    Unavailable,    // nothing to claim with here: the drive is examined without a claim
};

class DriveServices {
public:
    using FileHandle = std::intptr_t;
    static constexpr FileHandle kNoFile = -1;

    virtual ~DriveServices() = default;

    // The kind of the drive at a root such as "D:".
    virtual DriveKind KindOfDrive(const char* root) = 0;

    // An existing file opened for reading, caching disabled, others may read meanwhile.
    virtual FileHandle OpenForRead(const char* path) = 0;

    // A file opened for writing, caching disabled, others may write meanwhile; writes go to
    // the start of the file. A missing file is created only with CreateMode::CreateIfMissing;
    // with ExistingOnly it is a failed open, and nothing is left behind.
    virtual FileHandle OpenForWrite(const char* path, CreateMode create) = 0;

    // A size query on an open file; only its success matters.
    virtual bool QuerySize(FileHandle file) = 0;

    // One transfer at offset 0 from or into page-aligned memory. The number of bytes moved,
    // or -1 on failure.
    virtual long ReadBlock(FileHandle file, void* block, std::size_t size) = 0;
    virtual long WriteBlock(FileHandle file, const void* block, std::size_t size) = 0;

    virtual void Close(FileHandle file) = 0;

    // Claims the meter at a root such as "D:" for this panel against every other panel on
    // this PC, until ReleaseDrive or the end of the program: two panels started together
    // must not both read PC link 0 and both switch it on. One claim at a time; the claim
    // goes with the program, however it ends.
    virtual DriveClaim ClaimDrive(const char* /*root*/) { return DriveClaim::Unavailable; }
    virtual void ReleaseDrive() {}

    // Why the last call that failed did, in the system's words and with the file it named
    // ("/media/meter/DATA.TXT: Permission denied"), for the diagnostics; empty where the
    // platform cannot tell.
    virtual std::string LastFailure() const { return {}; }
};

}  // namespace pelmar
