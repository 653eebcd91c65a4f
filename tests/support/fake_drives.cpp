// The in-memory drives: files as byte strings, transfers at offset 0, every call logged.
#include "support/fake_drives.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pelmar {

namespace {

// Simulates drives in memory. An open turns a path into a handle, and the later size query,
// transfers and close find their file through it. Planned faults are consulted before bytes move,
// and Record logs the outcome of these calls. A whole command block can run the drive's handler
// once it is stored, and a status set there is what the next read returns. Claims stand apart:
// they look at neither the drives nor the faults and leave no line in the call log.
constexpr std::size_t kMeterBlock = 512;
constexpr std::uintptr_t kPage = 4096;
constexpr char kDataFile[] = "DATA.TXT";
constexpr char kCommandFile[] = "ZATA.TXT";
constexpr std::string_view kCommandHeader = "COMMANDLINE:";

// Only pads, never cuts: a 600-byte status stays 600 bytes, and a 512-byte read then returns its
// first 512.
std::string PaddedToBlock(std::string_view text) {
    std::string bytes(text);
    if (bytes.size() < kMeterBlock) bytes.resize(kMeterBlock, '\0');
    return bytes;
}

bool IsPageAligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % kPage == 0;
}

// The text between the header and the first "\r" (or zero byte, when the text filled the
// block); false for a block without the header.
bool DecodeCommand(const std::string& block, std::string& text) {
    if (block.compare(0, kCommandHeader.size(), kCommandHeader) != 0) return false;
    // The first "\r" ends the text, so a command that carries its own loses it here: "A\r\r" reads
    // back as "A".
    std::size_t stop = block.find('\r', kCommandHeader.size());
    if (stop == std::string::npos) stop = block.find('\0', kCommandHeader.size());
    if (stop == std::string::npos) stop = block.size();
    text = block.substr(kCommandHeader.size(), stop - kCommandHeader.size());
    return true;
}

}  // namespace

const char* DriveOpName(DriveOp op) {
    switch (op) {
        case DriveOp::KindOfDrive:
            return "KindOfDrive";
        case DriveOp::OpenForRead:
            return "OpenForRead";
        case DriveOp::OpenForWrite:
            return "OpenForWrite";
        case DriveOp::QuerySize:
            return "QuerySize";
        case DriveOp::ReadBlock:
            return "ReadBlock";
        case DriveOp::WriteBlock:
            return "WriteBlock";
        case DriveOp::Close:
            return "Close";
    }
    return "?";
}

void FakeDrives::AddMeter(char letter, std::string_view statusText) {
    AddDrive(letter, DriveKind::Removable);
    SetStatus(letter, statusText);
}

void FakeDrives::AddDrive(char letter, DriveKind kind) {
    // Indexing creates the drive when the letter is new. An existing drive changes its kind only
    // and keeps its files, written blocks and handler.
    m_drives[letter].kind = kind;
}

void FakeDrives::SetFile(char letter, std::string_view name, std::string_view bytes) {
    m_drives[letter].files[std::string(name)] = std::string(bytes);
}

void FakeDrives::SetStatus(char letter, std::string_view statusText) {
    SetFile(letter, kDataFile, PaddedToBlock(statusText));
}

void FakeDrives::RemoveFile(char letter, std::string_view name) {
    if (Drive* drive = FindDrive(letter)) {
        // The map's transparent comparison lets the name be looked up as a string_view, without
        // building a string.
        auto it = drive->files.find(name);
        if (it != drive->files.end()) drive->files.erase(it);
    }
}

bool FakeDrives::HasFile(char letter, std::string_view name) const {
    const Drive* drive = FindDrive(letter);
    return drive && drive->files.find(name) != drive->files.end();
}

// A missing drive, a missing file and an empty file all give an empty string; HasFile tells the
// last from the others.
std::string FakeDrives::FileBytes(char letter, std::string_view name) const {
    const Drive* drive = FindDrive(letter);
    if (!drive) return {};
    auto it = drive->files.find(name);
    return it == drive->files.end() ? std::string() : it->second;
}

DriveFault& FakeDrives::Fail(char letter, DriveOp op) {
    // Returns a reference so that After, Times and Moving can be chained on it. The deque keeps
    // that reference valid while further faults are added at its end; a vector could move them.
    return m_faults.emplace_back(letter, op);
}

void FakeDrives::OnCommand(char letter, std::function<void(const std::string&)> handler) {
    m_drives[letter].onCommand = std::move(handler);
}

std::vector<std::string> FakeDrives::CommandsWritten(char letter) const {
    std::vector<std::string> commands;
    if (const Drive* drive = FindDrive(letter)) {
        for (const WrittenBlock& block : drive->commandBlocks) {
            std::string text;
            // A failed or short write is left out here, though BlocksWritten still lists it.
            if (block.whole && DecodeCommand(block.bytes, text)) commands.push_back(text);
        }
    }
    return commands;
}

std::vector<std::string> FakeDrives::BlocksWritten(char letter) const {
    std::vector<std::string> blocks;
    if (const Drive* drive = FindDrive(letter)) {
        for (const WrittenBlock& block : drive->commandBlocks) blocks.push_back(block.bytes);
    }
    return blocks;
}

std::vector<std::string> FakeDrives::CallLog() const {
    std::vector<std::string> lines;
    for (const DriveCall& call : m_calls) {
        std::string line = std::string(DriveOpName(call.op)) + " " + call.target;
        // The mark of failure differs by operation: kNoFile for an open, 0 for a size query, a
        // negative number for a transfer. A transfer of 0 bytes is therefore logged as " 0" and
        // not as failed.
        switch (call.op) {
            case DriveOp::OpenForRead:
            case DriveOp::OpenForWrite:
                if (call.result == kNoFile) line += " failed";
                break;
            case DriveOp::QuerySize:
                if (call.result == 0) line += " failed";
                break;
            case DriveOp::ReadBlock:
            case DriveOp::WriteBlock:
                line +=
                    call.result < 0 ? std::string(" failed") : " " + std::to_string(call.result);
                break;
            case DriveOp::KindOfDrive:
            case DriveOp::Close:
                break;
        }
        lines.push_back(line);
    }
    return lines;
}

void FakeDrives::ClearLog() {
    // Empties the calls only. Written blocks, misuses, the last failure and the counts inside the
    // faults carry on.
    m_calls.clear();
}

FakeDrives::Drive* FakeDrives::FindDrive(char letter) {
    auto it = m_drives.find(letter);
    return it == m_drives.end() ? nullptr : &it->second;
}

const FakeDrives::Drive* FakeDrives::FindDrive(char letter) const {
    auto it = m_drives.find(letter);
    return it == m_drives.end() ? nullptr : &it->second;
}

bool FakeDrives::SplitPath(const char* path, char& letter, std::string& name) {
    // The order of the tests matters: path[1] is read only once path[0] is known not to be the
    // terminator. "E:DATA.TXT" gives 'E' and "DATA.TXT"; a bare "E:" fails because its name is
    // empty.
    if (path == nullptr || path[0] == '\0' || path[1] != ':') return false;
    letter = path[0];
    name = path + 2;
    return !name.empty();
}

const DriveFault* FakeDrives::Strike(char letter, DriveOp op) {
    const DriveFault* strikes = nullptr;
    // The loop goes on after a hit so that each matching fault counts the call. When several are
    // active, the one added first strikes.
    for (DriveFault& fault : m_faults) {
        if (fault.m_letter != letter || fault.m_op != op) continue;
        const int call = fault.m_seen++;
        // Calls count from 0. With After(2).Times(1), calls 0 and 1 pass, call 2 strikes and call
        // 3 passes again. A negative m_times sets no end.
        const bool active =
            call >= fault.m_skip && (fault.m_times < 0 || call < fault.m_skip + fault.m_times);
        if (active && !strikes) strikes = &fault;
    }
    return strikes;
}

long FakeDrives::Record(DriveOp op, std::string target, long result) {
    const bool failed = op == DriveOp::QuerySize ? result == 0 : result == kNoFile;
    // A kind or a close does not replace the last failure, whatever number it logs.
    if (failed && op != DriveOp::KindOfDrive && op != DriveOp::Close) {
        // Must come before the push below, which moves target away.
        m_lastFailure = target + ": " + DriveOpName(op) + " failed";
    }
    m_calls.push_back(DriveCall{op, std::move(target), result});
    return result;
}

DriveKind FakeDrives::KindOfDrive(const char* root) {
    const std::string target = root ? root : "";
    DriveKind kind = DriveKind::NoRoot;
    // Just a letter and a colon count as a root; any longer form stays NoRoot and uses up no
    // fault.
    if (target.size() == 2 && target[1] == ':') {
        if (const Drive* drive = FindDrive(target[0])) kind = drive->kind;
        // Applied after the lookup, so a fault gives Unknown even for a letter that has no drive.
        if (Strike(target[0], DriveOp::KindOfDrive)) kind = DriveKind::Unknown;
    }
    Record(DriveOp::KindOfDrive, target, static_cast<long>(kind));
    return kind;
}

DriveServices::FileHandle FakeDrives::Open(const char* path, DriveOp op, CreateMode create) {
    const std::string target = path ? path : "";
    char letter = 0;
    std::string name;
    Drive* drive = SplitPath(path, letter, name) ? FindDrive(letter) : nullptr;
    const bool forWrite = op == DriveOp::OpenForWrite;
    const bool mayCreate = forWrite && create == CreateMode::CreateIfMissing;
    // An open on a bad path or an absent drive does not reach Strike, so it does not use up a
    // planned fault's count.
    const bool struck = drive && Strike(letter, op);
    FileHandle handle = kNoFile;
    if (drive && drive->kind != DriveKind::NoRoot && !struck &&
        (mayCreate || drive->files.find(name) != drive->files.end())) {
        // Leaves the bytes of an existing file alone: opening for write does not truncate.
        if (forWrite) drive->files.try_emplace(name);
        // Advances on success only. Numbers are not reused, so a handle used after its close is
        // found out as unknown.
        handle = m_nextHandle++;
        m_open.emplace(handle, OpenFile{letter, name, forWrite});
    }
    Record(op, target, handle);
    // Record has just appended this call, so it is the last one; the flag is added here because
    // Record does not take it.
    m_calls.back().mayCreate = mayCreate;
    return handle;
}

DriveServices::FileHandle FakeDrives::OpenForRead(const char* path) {
    return Open(path, DriveOp::OpenForRead, CreateMode::ExistingOnly);
}

DriveServices::FileHandle FakeDrives::OpenForWrite(const char* path, CreateMode create) {
    return Open(path, DriveOp::OpenForWrite, create);
}

const FakeDrives::OpenFile* FakeDrives::FindOpen(FileHandle file, DriveOp op) {
    auto it = m_open.find(file);
    if (it == m_open.end()) {
        // Notes the misuse only. The caller still logs the call, with "?" as its target since no
        // file is known.
        m_misuses.push_back(std::string(DriveOpName(op)) + " on unknown handle " +
                            std::to_string(file));
        return nullptr;
    }
    return &it->second;
}

bool FakeDrives::QuerySize(FileHandle file) {
    const OpenFile* open = FindOpen(file, DriveOp::QuerySize);
    if (!open) return Record(DriveOp::QuerySize, "?", 0) != 0;
    const bool ok = !Strike(open->letter, DriveOp::QuerySize);
    // The braces make a string of two characters; parentheses would take the letter as a repeat
    // count.
    return Record(DriveOp::QuerySize, std::string{open->letter, ':'} + open->name, ok ? 1 : 0) != 0;
}

long FakeDrives::ReadBlock(FileHandle file, void* block, std::size_t size) {
    const OpenFile* open = FindOpen(file, DriveOp::ReadBlock);
    if (!open) return Record(DriveOp::ReadBlock, "?", -1);
    const std::string target = std::string{open->letter, ':'} + open->name;
    // As on the real platform, such a transfer fails: a write-only handle, or memory an
    // uncached transfer cannot use.
    if (open->forWrite || !IsPageAligned(block)) {
        // Returns before Strike, so a misuse does not count towards a fault.
        m_misuses.push_back((open->forWrite ? "ReadBlock on a file opened for writing: "
                                            : "ReadBlock into unaligned memory: ") +
                            target);
        return Record(DriveOp::ReadBlock, target, -1);
    }
    // Looked up afresh at each read, so a status set after the open is what this handle reads.
    const std::string& bytes = FindDrive(open->letter)->files[open->name];
    // A file shorter than the request gives a short read, and the rest of the caller's block is
    // left as it was.
    std::size_t count = std::min(size, bytes.size());
    if (const DriveFault* fault = Strike(open->letter, DriveOp::ReadBlock)) {
        if (fault->m_moved < 0) return Record(DriveOp::ReadBlock, target, -1);
        // Moving can only shorten a read: on a 512-byte file Moving(100) gives 100, and
        // Moving(1000) still gives 512.
        count = std::min(count, static_cast<std::size_t>(fault->m_moved));
    }
    std::memcpy(block, bytes.data(), count);
    return Record(DriveOp::ReadBlock, target, static_cast<long>(count));
}

long FakeDrives::WriteBlock(FileHandle file, const void* block, std::size_t size) {
    const OpenFile* open = FindOpen(file, DriveOp::WriteBlock);
    if (!open) return Record(DriveOp::WriteBlock, "?", -1);
    const std::string target = std::string{open->letter, ':'} + open->name;
    if (!open->forWrite || !IsPageAligned(block)) {
        m_misuses.push_back((!open->forWrite ? "WriteBlock on a file opened for reading: "
                                             : "WriteBlock from unaligned memory: ") +
                            target);
        return Record(DriveOp::WriteBlock, target, -1);
    }
    Drive& drive = *FindDrive(open->letter);
    const std::string given(static_cast<const char*>(block), size);
    std::size_t count = size;
    const DriveFault* fault = Strike(open->letter, DriveOp::WriteBlock);
    if (fault && fault->m_moved >= 0)
        count = std::min(count, static_cast<std::size_t>(fault->m_moved));
    const bool moved = !fault || fault->m_moved >= 0;
    const bool commandFile = open->name == kCommandFile;
    // Kept before the failure return below, so a block whose write failed still shows in
    // BlocksWritten, marked as not whole.
    if (commandFile) drive.commandBlocks.push_back({given, moved && count == kMeterBlock});
    if (!moved) return Record(DriveOp::WriteBlock, target, -1);
    std::string& bytes = drive.files[open->name];
    if (bytes.size() < count) bytes.resize(count, '\0');
    // Overwrites from offset 0 and keeps any tail: 512 bytes written to a 600-byte file leave it
    // at 600.
    bytes.replace(0, count, given, 0, count);
    Record(DriveOp::WriteBlock, target, static_cast<long>(count));
    std::string command;
    // Comes last, with the bytes stored and the write logged, so calls made by the handler follow
    // this one in the log. A short write does not run it.
    if (commandFile && count == kMeterBlock && drive.onCommand && DecodeCommand(given, command)) {
        drive.onCommand(command);
    }
    return static_cast<long>(count);
}

void FakeDrives::Close(FileHandle file) {
    const OpenFile* open = FindOpen(file, DriveOp::Close);
    if (!open) {
        Record(DriveOp::Close, "?", 0);
        return;
    }
    // The name must be read before the erase, which destroys the entry that open points to.
    Record(DriveOp::Close, std::string{open->letter, ':'} + open->name, 0);
    m_open.erase(file);
}

DriveClaim FakeDrives::ClaimDrive(const char* root) {
    const char letter = root != nullptr ? root[0] : '\0';
    // Noted before the refusal test, so refused claims are listed too.
    m_claimsAsked += letter;
    if (m_heldElsewhere.find(letter) != std::string::npos) return DriveClaim::HeldElsewhere;
    // One letter is held at a time: a granted claim replaces the one before, and a refused claim
    // leaves it as it was.
    m_claimed = letter;
    return DriveClaim::Claimed;
}

}  // namespace pelmar
