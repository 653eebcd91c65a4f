// What the history's benchmarks share: a poll of a day's steady session, and a file of their
// own under TMPDIR, removed at the end of the run.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "history/sample.h"

namespace pelmar::bench {

// The poll `second` seconds into a session: a dose rate about the background, past the
// threshold for the first minute of each hour.
inline history::Sample PollAt(long second) {
    history::Sample s;
    s.time = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000 + second));
    s.mode = 1;
    s.value = static_cast<double>(8 + (second * 7919) % 9 + (second % 3600 < 60 ? 40 : 0)) / 100;
    s.threshold = 0.3;
    s.alarm = s.value > s.threshold;
    s.background = 0.11;
    return s;
}

// A file made by `write(FILE*)` (false when it failed), under TMPDIR.
class TempFile {
public:
    template <typename Write>
    TempFile(const char* stem, Write&& write) {
        const char* tmp = std::getenv("TMPDIR");
        m_path = std::string(tmp != nullptr ? tmp : "/tmp") + "/" + stem + "_XXXXXX";
        const int fd = mkstemp(m_path.data());
        if (fd < 0) {
            m_path.clear();
            return;
        }
        std::FILE* out = fdopen(fd, "wb");
        if (out == nullptr) {
            close(fd);
            return;
        }
        const bool written = write(out);
        m_ok = std::fclose(out) == 0 && written;
    }
    ~TempFile() {
        if (!m_path.empty()) std::remove(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return m_path; }
    bool Ok() const { return m_ok; }

private:
    std::string m_path;
    bool m_ok = false;
};

}  // namespace pelmar::bench
