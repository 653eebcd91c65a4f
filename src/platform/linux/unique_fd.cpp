// Closing of an owned file descriptor.
#include "platform/linux/unique_fd.h"

#include <unistd.h>

namespace pelmar {

void UniqueFd::Reset(int fd) {
    // close() is not retried on EINTR: on Linux the descriptor is gone either way.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
}

}  // namespace pelmar
