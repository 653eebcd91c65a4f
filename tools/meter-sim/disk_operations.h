// The FUSE requests on the meter's disk: its root with DATA.TXT and ZATA.TXT and nothing
// else. Each handler answers from the MeterDisk that is the session's user data.
#pragma once

#include "fuse_api.h"

namespace metersim {

fuse_lowlevel_ops DiskOperations();

}  // namespace metersim
