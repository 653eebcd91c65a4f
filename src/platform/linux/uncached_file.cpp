// Uncached single-block transfers: O_DIRECT where the file system takes it, otherwise a
// synced open whose cache is dropped around each transfer.
#include "platform/linux/uncached_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pelmar {
namespace {

template <typename Call>
auto RetryOnSignal(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

int OpenFlags(TransferDirection direction) {
    // O_NONBLOCK keeps a FIFO planted on the disk from stalling the open; it means nothing
    // for the regular file that is all we keep. O_NOFOLLOW refuses a link in the file's place.
    const int common = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (direction) {
        case TransferDirection::Read:
            return O_RDONLY | common;
        case TransferDirection::Write:
            return O_WRONLY | common;
        case TransferDirection::WriteCreating:
            break;
    }
    return O_WRONLY | O_CREAT | common;
}

int OpenRetrying(const char* path, int flags) {
    return RetryOnSignal([&] { return ::open(path, flags, 0644); });
}

}  // namespace

bool UncachedFile::Open(const char* path, TransferDirection direction, bool tryDirect) {
    Close();
    const int flags = OpenFlags(direction);
    if (tryDirect) {
        int fd = OpenRetrying(path, flags | O_DIRECT);
        if (fd < 0 && errno != EINVAL) return Fail();
        m_fd.Reset(fd);
        m_direct = fd >= 0;
    }
    if (!IsOpen()) {
        int fd = OpenRetrying(path, flags | O_SYNC);
        if (fd < 0) return Fail();
        m_fd.Reset(fd);
        // Only now is it clear that O_DIRECT, and not the name, was what the first try
        // refused (vfat also answers EINVAL for a name it cannot hold).
        m_directRefused = tryDirect;
    }
    struct stat status {};
    if (::fstat(Fd(), &status) != 0) return Fail();
    if (!S_ISREG(status.st_mode)) return Fail("not a regular file");
    return true;
}

bool UncachedFile::Fail(const char* why) {
    // The reason is taken before the close, which may set errno itself.
    m_error = why != nullptr ? 0 : errno;
    m_failedStep = why != nullptr ? why : "";
    m_fd.Reset();
    m_direct = false;
    m_directRefused = false;
    return false;
}

long UncachedFile::NoteFailure(long moved, const char* step) {
    if (moved < 0) {
        m_error = errno;
        m_failedStep = step;
    }
    return moved;
}

std::string UncachedFile::Failure() const {
    if (m_failedStep == nullptr) return {};
    std::string why = m_failedStep;
    if (m_error != 0) why += std::strerror(m_error);
    return why;
}

long UncachedFile::ReadAgain(void* block, std::size_t size) {
    ssize_t moved = -1;
    if (m_direct) {
        // A signal interrupts it, or the file system takes O_DIRECT at the open but not here.
        if (errno == EINTR) moved = RetryOnSignal([&] { return ::pread(Fd(), block, size, 0); });
        if (moved >= 0 || errno != EINVAL || !LeaveDirect()) return NoteFailure(moved);
    }
    DropCache();
    moved = RetryOnSignal([&] { return ::pread(Fd(), block, size, 0); });
    return NoteFailure(moved);
}

long UncachedFile::WriteAgain(const void* block, std::size_t size) {
    ssize_t moved = -1;
    if (m_direct) {
        if (errno == EINTR) moved = RetryOnSignal([&] { return ::pwrite(Fd(), block, size, 0); });
        if (moved >= 0 || errno != EINVAL || !LeaveDirect()) return NoteFailure(moved);
    }
    moved = RetryOnSignal([&] { return ::pwrite(Fd(), block, size, 0); });
    if (moved < 0) return NoteFailure(moved);
    // The block is not on the meter until it is synced; a file that left O_DIRECT has no
    // O_SYNC either (fcntl cannot set it), so the sync is what makes the write reach it.
    if (RetryOnSignal([&] { return ::fdatasync(Fd()); }) != 0) {
        return NoteFailure(-1, "fdatasync: ");
    }
    DropCache();
    return moved;
}

// Some devices and file systems take the O_DIRECT open but refuse the transfer itself (a
// disk with 4096-byte logical sectors refuses a 512-byte block): the flag is cleared on the
// open file, which fcntl allows for O_DIRECT, and the block moves synced instead.
bool UncachedFile::LeaveDirect() {
    int flags = ::fcntl(Fd(), F_GETFL);
    if (flags < 0 || ::fcntl(Fd(), F_SETFL, flags & ~O_DIRECT) != 0) return false;
    m_direct = false;
    m_directRefused = true;
    return true;
}

void UncachedFile::DropCache() {
    ::posix_fadvise(Fd(), 0, 0, POSIX_FADV_DONTNEED);
}

}  // namespace pelmar
