// Owns one file descriptor and closes it when it goes, so no path can leak an open file.
#pragma once

namespace pelmar {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    int Release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Inline: every open file passes through here as it moves.
    void Reset(int fd = -1) {
        if (m_fd >= 0) CloseNow(m_fd);
        m_fd = fd;
    }

private:
    static void CloseNow(int fd);

    int m_fd = -1;
};

}  // namespace pelmar
