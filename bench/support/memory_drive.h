// The meter's disk at "E:" held in memory, for the runs that measure the panel without any
// disk: every open and size query succeeds; what a read gives and a write does is the
// subclass's.
#pragma once

#include "link/drive_services.h"

namespace pelmar {

class MemoryDrive : public DriveServices {
public:
    DriveKind KindOfDrive(const char* root) override {
        return root[0] == 'E' ? DriveKind::Removable : DriveKind::NoRoot;
    }
    FileHandle OpenForRead(const char*) override { return 3; }
    FileHandle OpenForWrite(const char*, CreateMode) override { return 4; }
    bool QuerySize(FileHandle) override { return true; }
    void Close(FileHandle) override {}
};

}  // namespace pelmar
