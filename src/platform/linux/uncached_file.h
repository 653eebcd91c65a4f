// A file on a meter's disk opened for single-block transfers at offset 0 that bypass the
// page cache, so every write reaches the meter and every read comes from it.
#pragma once

#include <unistd.h>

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
    // O_DIRECT on a file system already known to refuse it. An open file is closed first.
    // In place, as a poll opens its two files into the same entries every second.
    bool Open(const char* path, TransferDirection direction, bool tryDirect);
    void Close() {
        m_fd.Reset();
        m_direct = false;
        m_directRefused = false;
        m_failedStep = nullptr;
        m_error = 0;
    }

    bool IsOpen() const { return m_fd.IsOpen(); }
    int Fd() const { return m_fd.Get(); }

    // Whether the file system refused O_DIRECT for this file, at the open or at a transfer;
    // the file then moves its block synced, with the cache dropped around it.
    bool DirectRefused() const { return m_directRefused; }

    // Why the open or the last transfer failed, in the system's words ("Permission denied",
    // "not a regular file"); empty while nothing failed. Put into words only when asked.
    std::string Failure() const;

    // One pread/pwrite of `size` bytes at offset 0: the count moved, or -1. The direct
    // transfer that goes through is inline: the poll makes two a second, each right after a
    // system call that has left the caches cold.
    long ReadStart(void* block, std::size_t size) {
        if (m_direct) {
            const ssize_t moved = ::pread(Fd(), block, size, 0);
            if (moved >= 0) return moved;
        }
        return ReadAgain(block, size);
    }
    long WriteStart(const void* block, std::size_t size) {
        if (m_direct) {
            const ssize_t moved = ::pwrite(Fd(), block, size, 0);
            if (moved >= 0) return moved;
        }
        return WriteAgain(block, size);
    }

private:
    // The rest of a transfer: after a direct one that failed (errno says why), or a synced one.
    long ReadAgain(void* block, std::size_t size);
    long WriteAgain(const void* block, std::size_t size);
    bool LeaveDirect();
    void DropCache();
    // Closed, saying why: the reason of errno, or `why` where errno has none.
    bool Fail(const char* why = nullptr);
    long NoteFailure(long moved, const char* step = "");

    UniqueFd m_fd;
    bool m_direct = false;
    bool m_directRefused = false;
    // The last failure: a step's prefix and errno's value, or a reason of our own (m_error 0).
    const char* m_failedStep = nullptr;
    int m_error = 0;
};

}  // namespace pelmar
