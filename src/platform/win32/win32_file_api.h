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
};

// The real ones.
const Win32FileApi& SystemFileApi();

}  // namespace pelmar
