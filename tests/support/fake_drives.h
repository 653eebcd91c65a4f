// An in-memory DriveServices for tests: drives by letter with a kind and files, faults
// injected per operation, and a log of every call. A meter is a removable drive whose
// "DATA.TXT" holds a status record; what the panel writes to "ZATA.TXT" reads back as
// command texts.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "link/drive_services.h"

namespace pelmar {

enum class DriveOp {
    KindOfDrive,
    OpenForRead,
    OpenForWrite,
    QuerySize,
    ReadBlock,
    WriteBlock,
    Close
};

const char* DriveOpName(DriveOp op);

// One call the code under test made.
struct DriveCall {
    DriveOp op;
    std::string target;  // the root or path given, or the path of the handle's file
    long result;         // handle, bytes moved, 1/0 for a size query, the kind as a number
    // For OpenForWrite: whether the caller let the open create a missing file.
    bool mayCreate = false;
};

// A fault strikes calls of one operation on one drive. By default every call fails;
// After(n) lets the first n calls pass, Times(n) strikes n calls only, Moving(n) makes a
// read or write move n bytes instead of failing.
class DriveFault {
public:
    DriveFault(char letter, DriveOp op) : m_letter(letter), m_op(op) {}
    DriveFault& After(int calls) {
        m_skip = calls;
        return *this;
    }
    DriveFault& Times(int calls) {
        m_times = calls;
        return *this;
    }
    DriveFault& Moving(long bytes) {
        m_moved = bytes;
        return *this;
    }

private:
    friend class FakeDrives;
    char m_letter;
    DriveOp m_op;
    int m_skip = 0;
    int m_times = -1;
    long m_moved = -1;
    int m_seen = 0;
};

class FakeDrives : public DriveServices {
public:
    // A meter's disk: removable, "DATA.TXT" holding the status text padded with zero bytes
    // to a whole block, as a meter keeps it.
    void AddMeter(char letter, std::string_view statusText);
    // An empty drive of the given kind (files may be added with SetFile).
    void AddDrive(char letter, DriveKind kind);
    // A file with exactly these bytes; adds a removable drive when the letter has none.
    void SetFile(char letter, std::string_view name, std::string_view bytes);
    // The meter's next status: "DATA.TXT" padded to a block.
    void SetStatus(char letter, std::string_view statusText);
    void RemoveFile(char letter, std::string_view name);
    bool HasFile(char letter, std::string_view name) const;
    std::string FileBytes(char letter, std::string_view name) const;

    DriveFault& Fail(char letter, DriveOp op);
    // Another panel on this PC holds the drive: a claim on it is refused.
    void HoldElsewhere(char letter) { m_heldElsewhere.push_back(letter); }
    // The drive this panel has claimed, or 0.
    char Claimed() const { return m_claimed; }
    // Every claim asked for, in order, by letter.
    const std::string& ClaimsAsked() const { return m_claimsAsked; }
    // Runs for every whole command block the meter at `letter` receives, after the write;
    // lets a test meter answer, e.g. by SetStatus.
    void OnCommand(char letter, std::function<void(const std::string& command)> handler);

    // The command texts of the whole blocks written to the letter's command file, in order.
    std::vector<std::string> CommandsWritten(char letter) const;
    // Every block handed to a write on the letter's command file, as given (512 bytes each).
    std::vector<std::string> BlocksWritten(char letter) const;
    const std::vector<DriveCall>& Calls() const { return m_calls; }
    // The calls as lines: "OpenForRead E:DATA.TXT", "ReadBlock E:DATA.TXT 512",
    // "QuerySize E:DATA.TXT failed".
    std::vector<std::string> CallLog() const;
    void ClearLog();
    int OpenFileCount() const { return static_cast<int>(m_open.size()); }
    // Wrong uses of the interface (unknown handle, unaligned block, write on a read handle):
    // a correct caller leaves this empty.
    const std::vector<std::string>& Misuses() const { return m_misuses; }

    DriveKind KindOfDrive(const char* root) override;
    FileHandle OpenForRead(const char* path) override;
    // A missing file is created only when the caller allows it, as on a real disk.
    FileHandle OpenForWrite(const char* path, CreateMode create) override;
    bool QuerySize(FileHandle file) override;
    long ReadBlock(FileHandle file, void* block, std::size_t size) override;
    long WriteBlock(FileHandle file, const void* block, std::size_t size) override;
    void Close(FileHandle file) override;
    DriveClaim ClaimDrive(const char* root) override;
    void ReleaseDrive() override { m_claimed = 0; }
    // "E:DATA.TXT: OpenForRead failed" for the last call that failed.
    std::string LastFailure() const override { return m_lastFailure; }

private:
    struct WrittenBlock {
        std::string bytes;
        bool whole;  // all 512 bytes reached the meter
    };
    struct Drive {
        DriveKind kind = DriveKind::Removable;
        std::map<std::string, std::string, std::less<>> files;
        std::vector<WrittenBlock> commandBlocks;
        std::function<void(const std::string&)> onCommand;
    };
    struct OpenFile {
        char letter;
        std::string name;
        bool forWrite;
    };

    Drive* FindDrive(char letter);
    const Drive* FindDrive(char letter) const;
    // "X:NAME" split into its letter and name; false for any other form.
    static bool SplitPath(const char* path, char& letter, std::string& name);
    // The fault that strikes this call, if any; counts the call either way.
    const DriveFault* Strike(char letter, DriveOp op);
    FileHandle Open(const char* path, DriveOp op, CreateMode create);
    const OpenFile* FindOpen(FileHandle file, DriveOp op);
    long Record(DriveOp op, std::string target, long result);

    std::map<char, Drive> m_drives;
    std::map<FileHandle, OpenFile> m_open;
    std::deque<DriveFault> m_faults;
    std::string m_lastFailure;
    std::vector<DriveCall> m_calls;
    std::vector<std::string> m_misuses;
    FileHandle m_nextHandle = 3;
    std::string m_heldElsewhere;
    std::string m_claimsAsked;
    char m_claimed = 0;
};

}  // namespace pelmar
