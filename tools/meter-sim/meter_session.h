// The FUSE session that serves the meter's disk: libfuse's log captured into one line of our
// own, the stop signals, the mount, and the loop that answers one request at a time.
#pragma once

#include <string>

#include "fuse_api.h"

namespace metersim {

// Mounts at mountPoint, serves `ops` with `userdata` until a signal or an unmount, and
// unmounts. `running` names the session while the loop runs, and is null otherwise.
// Returns the process exit status: 0 clean, 1 when FUSE cannot be used.
int RunSession(const fuse_lowlevel_ops& ops, void* userdata, const std::string& mountPoint,
               fuse_session*& running);

}  // namespace metersim
