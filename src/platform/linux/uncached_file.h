// A file on a meter's disk opened for single-block transfers at offset 0 that bypass the
// page cache, so every write reaches the meter and every read comes from it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/linux/unique_fd.h"

namespace pelmar {

// Write opens an existing file only; WriteCreating also creates a missing one (mode 0644).
enum class TransferDirection { Read, Write, WriteCreating };

class UncachedFile {
public:
    // Opens `path` as a regular file or not at all: a final symlink, a FIFO, a directory or a
    // device fails, and the open never blocks. Read and Write need an existing file;
    // WriteCreating creates a missing one. Nothing is truncated. `tryDirect` false skips
    // O_DIRECT on a file system already known to refuse it.
    static UncachedFile Open(const std::string& path, TransferDirection direction, bool tryDirect);

    bool IsOpen() const { return m_fd.IsOpen(); }
    int Fd() const { return m_fd.Get(); }

    // Whether the file system refused O_DIRECT for this file, at the open or at a transfer;
    // the file then moves its block synced, with the cache dropped around it.
    bool DirectRefused() const { return m_directRefused; }

    // Why the open or the last transfer failed, in the system's words ("Permission denied",
    // "not a regular file"); empty while nothing failed.
    const std::string& Failure() const { return m_failure; }

    // One pread/pwrite of `size` bytes at offset 0: the count moved, or -1.
    long ReadStart(void* block, std::size_t size);
    long WriteStart(const void* block, std::size_t size);

private:
    bool LeaveDirect();
    void DropCache();
    void OpenPath(const std::string& path, TransferDirection direction, bool tryDirect);
    // Closed, saying why: the reason of errno, or `why` where errno has none.
    void Fail(const char* why = nullptr);
    long NoteFailure(long moved, const char* step = nullptr);

    UniqueFd m_fd;
    bool m_direct = false;
    bool m_directRefused = false;
    std::string m_failure;
};

}  // namespace pelmar
