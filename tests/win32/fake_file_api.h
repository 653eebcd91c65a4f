// A Win32FileApi over an in-memory disk that records what reaches each system call: the
// paths and flags of every open, the buffer and length of every read and write. Wine takes
// buffers that Windows refuses for uncached transfers, so this is where they are checked.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/win32_file_api.h"

namespace pelmar {

struct FakeFile {
    std::string content;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    DWORD fileType = FILE_TYPE_DISK;
};

struct OpenCall {
    std::wstring path;
    DWORD access;
    DWORD share;
    DWORD disposition;
    DWORD flags;
};

struct TransferCall {
    const void* buffer;
    DWORD length;
};

// One at a time: the function table has no room for an object, so the calls reach the
// fake that is alive (a test makes one and hands Api() to the services).
class FakeFileApi {
public:
    FakeFileApi();
    ~FakeFileApi();
    FakeFileApi(const FakeFileApi&) = delete;
    FakeFileApi& operator=(const FakeFileApi&) = delete;

    const Win32FileApi& Api() const;

    // The disk: drive types by upper-case letter (others are DRIVE_NO_ROOT_DIR) and files by
    // their full path, "E:\DATA.TXT".
    std::map<wchar_t, UINT> driveTypes;
    std::map<std::wstring, FakeFile> files;

    // Volume serial numbers by upper-case letter (others tell none), the mutexes other panels
    // hold, and those this user may not open.
    std::map<wchar_t, DWORD> volumeSerials;
    std::set<std::wstring> otherMutexes;
    std::set<std::wstring> deniedMutexes;

    // Faults: the next reads or writes fail, or move this many bytes.
    bool failReads = false;
    bool failWrites = false;
    long writeMoves = -1;  // -1: all that was asked
    bool failInformation = false;
    DWORD sizeError = NO_ERROR;  // with an error, GetFileSize answers INVALID_FILE_SIZE

    // What reached the system.
    std::vector<std::wstring> driveQueries;
    std::vector<OpenCall> opens;
    std::vector<TransferCall> reads;
    std::vector<TransferCall> writes;
    int sizeQueries = 0;
    std::vector<HANDLE> closed;
    // Handles given out and not closed.
    std::map<HANDLE, std::wstring> open;
    // The names asked of CreateMutexW, and the mutexes made and not closed.
    std::vector<std::wstring> mutexNames;
    std::map<HANDLE, std::wstring> mutexes;

private:
    friend struct FakeCalls;
    int m_nextHandle = 0x100;
    DWORD m_lastError = NO_ERROR;
};

}  // namespace pelmar
