// Closing of an owned file descriptor.
#include "platform/linux/unique_fd.h"

#include <unistd.h>

namespace pelmar {

void UniqueFd::CloseNow(int fd) {
    // close() is not retried on EINTR: on Linux the descriptor is gone either way.
    ::close(fd);
}

}  // namespace pelmar
