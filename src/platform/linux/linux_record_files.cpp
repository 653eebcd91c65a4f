// Appending the record's lines with plain POSIX calls: O_APPEND puts each write at the end,
// and a short write is cut back so no partial line is ever left in the file.
#include "platform/linux/linux_record_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/linux/unique_fd.h"

namespace pelmar {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

std::optional<dev_t> DeviceOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_dev;
}

// Where a file opened at `path` lands: the path itself, or the end of its chain of links, so a
// dangling link is judged by the folder its file would be created in. Empty after too many
// links, as open(2) would refuse them.
std::string LandingOf(const std::string& path) {
    constexpr int kMostLinks = 40;  // the kernel's own bound on a path's links
    std::filesystem::path at = path;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at.string();
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(at, error);
        if (error) return at.string();
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return {};
}

// The device a path is on, or would be on once created: its own when it exists, its folder's
// when it does not yet.
std::optional<dev_t> TargetDeviceOf(const std::string& path) {
    if (std::optional<dev_t> own = DeviceOf(path)) return own;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    return DeviceOf(folder.string());
}

class LinuxRecordFile final : public RecordFile {
public:
    LinuxRecordFile(UniqueFd fd, std::string path, const struct stat& opened)
        : m_fd(std::move(fd)),
          m_path(std::move(path)),
          m_device(opened.st_dev),
          m_inode(opened.st_ino) {}

    // The path's file against the one open, by device and inode: rm or mv leave the
    // descriptor writing on into a file no name reaches.
    RecordPathState PathState() override {
        struct stat named {};
        if (::stat(m_path.c_str(), &named) != 0) {
            return errno == ENOENT || errno == ENOTDIR ? RecordPathState::Deleted
                                                       : RecordPathState::Same;
        }
        return named.st_dev == m_device && named.st_ino == m_inode ? RecordPathState::Same
                                                                   : RecordPathState::Replaced;
    }

    bool Append(const std::string& line, std::string& reason) override {
        struct stat st {};
        if (::fstat(m_fd.Get(), &st) != 0) {
            reason = Reason(errno);
            return false;
        }
        ssize_t written;
        do {
            written = ::write(m_fd.Get(), line.data(), line.size());
        } while (written < 0 && errno == EINTR);
        if (written == static_cast<ssize_t>(line.size())) return true;
        if (written < 0) {
            reason = Reason(errno);
            return false;
        }
        // Part of the line went in before the disk filled. The rest once more, for the
        // system's reason should it fail again; then the part is taken out, so the file ends
        // on its last whole line.
        const std::size_t rest = line.size() - static_cast<std::size_t>(written);
        const ssize_t again = ::write(m_fd.Get(), line.data() + written, rest);
        if (again == static_cast<ssize_t>(rest)) return true;
        reason = Reason(again < 0 ? errno : ENOSPC);
        if (::ftruncate(m_fd.Get(), st.st_size) != 0) reason += std::string("; ") + Reason(errno);
        return false;
    }

private:
    UniqueFd m_fd;
    std::string m_path;  // absolute, so the answer holds whatever the working folder
    dev_t m_device;
    ino_t m_inode;
};

}  // namespace

LinuxRecordFiles::LinuxRecordFiles(std::function<std::string(const std::string& root)> meterFolder)
    : m_meterFolder(std::move(meterFolder)) {}

std::string LinuxRecordFiles::Choose(const std::string& /*fileName*/) {
    return {};
}

OpenedRecordFile LinuxRecordFiles::Open(const std::string& path, const std::string& meterRoot) {
    OpenedRecordFile opened;
    const std::string folder = m_meterFolder ? m_meterFolder(meterRoot) : std::string();
    const std::optional<dev_t> meterDevice = folder.empty() ? std::nullopt : DeviceOf(folder);
    const std::string landing = LandingOf(path);
    if (landing.empty()) {
        opened.reason = Reason(ELOOP);
        return opened;
    }
    if (meterDevice && TargetDeviceOf(landing) == meterDevice) {
        opened.onMeterDisk = true;
        return opened;
    }
    // The file judged is the file opened: a link put at its place meanwhile is refused.
    UniqueFd fd(::open(landing.c_str(),
                       O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644));
    if (!fd.IsOpen()) {
        opened.reason = Reason(errno);
        return opened;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        opened.reason = Reason(errno);
        return opened;
    }
    if (!S_ISREG(st.st_mode)) {
        opened.reason = "not a regular file";
        return opened;
    }
    if (meterDevice && st.st_dev == *meterDevice) {
        opened.onMeterDisk = true;
        return opened;
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);

    char head[kRecordHeadBytes];
    const ssize_t got = ::pread(fd.Get(), head, sizeof head, 0);
    if (got < 0) {
        opened.reason = Reason(errno);
        return opened;
    }
    opened.head.assign(head, static_cast<std::size_t>(got));
    opened.size = static_cast<std::uint64_t>(st.st_size);
    if (st.st_size > 0) {
        const off_t from = st.st_size > static_cast<off_t>(kRecordTailBytes)
                               ? st.st_size - static_cast<off_t>(kRecordTailBytes)
                               : 0;
        std::string tail(static_cast<std::size_t>(st.st_size - from), '\0');
        const ssize_t read = ::pread(fd.Get(), &tail[0], tail.size(), from);
        if (read < 0) {
            opened.reason = Reason(errno);
            return opened;
        }
        tail.resize(static_cast<std::size_t>(read));
        if (!tail.empty()) opened.endsWithNewline = tail.back() == '\n';
        opened.tail = std::move(tail);
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    opened.file =
        std::make_unique<LinuxRecordFile>(std::move(fd), error ? path : absolute.string(), st);
    return opened;
}

}  // namespace pelmar
