// The record's file on Linux: opened for appending, each line one write(2) of the whole line
// or, when the disk takes only part of it, none of it.
#pragma once

#include <functional>
#include <string>

#include "panel/record_file.h"

namespace pelmar {

class LinuxRecordFiles : public RecordFiles {
public:
    // `meterFolder` gives the folder a drive root ("E:") stands for, empty when none.
    explicit LinuxRecordFiles(std::function<std::string(const std::string& root)> meterFolder);

    // Refuses a file on the meter's file system (the same device as its folder), checked
    // before anything is created on where the path lands (the end of its links, a dangling
    // one's target included) and again on the file opened. A FIFO or device never blocks the
    // open: anything but a regular file is refused.
    OpenedRecordFile Open(const std::string& path, const std::string& meterRoot) override;
    // Without a window there is no save dialog, so nothing is chosen; the window layer
    // gives its own.
    std::string Choose(const std::string& fileName) override;

private:
    std::function<std::string(const std::string& root)> m_meterFolder;
};

}  // namespace pelmar
