// The system calls behind the drive services, as a table: a test hands in its own to see
// what reaches them, since Wine accepts buffers for uncached transfers that Windows refuses.
#pragma once

#include <windows.h>

namespace pelmar {

struct Win32FileApi {
    decltype(&::GetDriveTypeW) getDriveType;
    decltype(&::CreateFileW) createFile;
    decltype(&::GetFileType) getFileType;
    decltype(&::GetFileInformationByHandle) getFileInformation;
    decltype(&::GetFileSize) getFileSize;
    decltype(&::GetLastError) getLastError;
    decltype(&::ReadFile) readFile;
    decltype(&::WriteFile) writeFile;
    decltype(&::CloseHandle) closeHandle;
    // The claim on a meter's drive: the volume's serial number names a mutex of the machine.
    decltype(&::GetVolumeInformationW) getVolumeInformation;
    decltype(&::CreateMutexW) createMutex;
};

// The real ones.
const Win32FileApi& SystemFileApi();

}  // namespace pelmar
