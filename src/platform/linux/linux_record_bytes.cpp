// Reading a record with plain POSIX calls: opened without blocking so a FIFO named as a record
// is refused rather than waited on.
#include "platform/linux/linux_record_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/linux/unique_fd.h"

namespace pelmar {

namespace {

// Reads move the descriptor's own offset, so one object gives a single pass from the first byte to
// the end.
class LinuxRecordBytes final : public history::RecordBytes {
public:
    LinuxRecordBytes(UniqueFd fd, std::uint64_t size) : m_fd(std::move(fd)), m_size(size) {}

    // Taken by fstat at the open; a file that grows afterwards can yield more bytes than this.
    std::uint64_t SizeHint() const override { return m_size; }

    bool Read(char* into, std::size_t room, std::size_t& got, std::string& reason) override {
        ssize_t read;
        do {
            read = ::read(m_fd.Get(), into, room);
        } while (read < 0 && errno == EINTR);
        if (read < 0) {
            reason = std::strerror(errno);
            return false;
        }
        // At the end of the file this is 0 and the call still returns true; a failure leaves `got`
        // untouched.
        got = static_cast<std::size_t>(read);
        return true;
    }

private:
    UniqueFd m_fd;
    std::uint64_t m_size;
};

}  // namespace

std::unique_ptr<history::RecordBytes> OpenLinuxRecordBytes(const std::string& path,
                                                           std::string& reason) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.IsOpen()) {
        reason = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // Asked of the descriptor, not the path, so the file judged is the one read.
    if (::fstat(fd.Get(), &st) != 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        // A read-only open of a directory succeeds, so its error text has to be supplied here.
        reason = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        return nullptr;
    }
    // F_SETFL replaces the status flags, hence the current ones are fetched first.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return std::make_unique<LinuxRecordBytes>(std::move(fd),
                                              static_cast<std::uint64_t>(st.st_size));
}

}  // namespace pelmar
