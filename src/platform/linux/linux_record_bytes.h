// A record's file read back on Linux, for the chart of a past record.
#pragma once

#include <memory>
#include <string>

#include "history/record_load.h"

namespace pelmar {

// history::RecordOpener on POSIX calls: a regular file only (a FIFO or a device would never
// end), read as it is while a panel may append to it.
std::unique_ptr<history::RecordBytes> OpenLinuxRecordBytes(const std::string& path,
                                                           std::string& reason);

}  // namespace pelmar
