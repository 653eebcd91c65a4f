// The file the readings are recorded in, as the panel needs it: the platform opens it for
// appending and appends whole lines; the panel decides what goes in and when to stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pelmar {

// What the path a record was opened by names now.
enum class RecordPathState {
    Same,      // still this file, or the system cannot tell (the next append says what fails)
    Deleted,   // nothing: the lines would go into a file nobody can reach
    Replaced,  // another file
};

class RecordFile {
public:
    virtual ~RecordFile() = default;
    // Asked once a tick, before the line goes in, so a record deleted or replaced under the
    // panel is noticed before anything is written into the void.
    virtual RecordPathState PathState() = 0;
    // Appends the whole line at the end in one write, or nothing of it: false with the
    // system's reason (a full disk, the disk gone, no permission).
    virtual bool Append(const std::string& line, std::string& reason) = 0;
};

struct OpenedRecordFile {
    std::unique_ptr<RecordFile> file;  // null when refused or not opened
    bool onMeterDisk = false;          // refused before anything was created there
    std::string reason;                // the system's reason when not opened
    std::string head;                  // the file's first bytes, at most kRecordHeadBytes
    bool endsWithNewline = true;       // the last byte is '\n', or the file is empty
    // The file's last bytes, at most kRecordTailBytes: where its newest line is found, so a
    // record started again adds only what came after it.
    std::string tail;
    std::uint64_t size = 0;  // the file's bytes when opened: tail is the whole file if equal
};

inline constexpr std::size_t kRecordHeadBytes = 512;
// Two of the longest lines the reader takes: a line cut by a crash and a whole one before it.
inline constexpr std::size_t kRecordTailBytes = 8192;

class RecordFiles {
public:
    virtual ~RecordFiles() = default;
    // Opens `path` (UTF-8) for appending, creating it when missing, unless it is or would be
    // on the disk whose root is `meterRoot` (the channel's "X:"): the panel writes nothing
    // there but the command file. Only a regular file is opened.
    virtual OpenedRecordFile Open(const std::string& path, const std::string& meterRoot) = 0;
    // The system's save dialog in the user's documents folder, proposing `fileName`: the
    // path chosen (UTF-8), or empty when the operator cancelled.
    virtual std::string Choose(const std::string& fileName) = 0;
};

}  // namespace pelmar
