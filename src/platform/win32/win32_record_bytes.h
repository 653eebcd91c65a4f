// A record's file read back on Windows, for the chart of a past record.
#pragma once

#include <memory>
#include <string>

#include "history/record_load.h"

namespace pelmar {

// history::RecordOpener on the Win32 file API: a file on a disk only, shared for writing so a
// record a running panel holds open is read as it is.
std::unique_ptr<history::RecordBytes> OpenWin32RecordBytes(const std::string& path,
                                                           std::string& reason);

}  // namespace pelmar
