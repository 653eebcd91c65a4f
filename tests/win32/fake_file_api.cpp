// The in-memory disk behind FakeFileApi, reached from plain functions through the one fake
// that is alive.
#include "fake_file_api.h"

#include <algorithm>
#include <cstring>

namespace pelmar {

namespace {
// Stands in for the Win32 drive, file, volume and mutex calls with maps and records held in a
// FakeFileApi. The constructor points g_fake at the new object and the functions in the table work
// through that pointer, so they may be called only while a fake is alive. Create turns a path into
// a handle, Find leads from the handle back to the file, and Close forgets the handle. A call is
// recorded before its outcome is decided, so failed calls show up in the records too.
FakeFileApi* g_fake = nullptr;
}

// Stays outside the unnamed namespaces because the friend declaration in FakeFileApi names
// pelmar::FakeCalls; that is what opens m_nextHandle and m_lastError to these functions.
struct FakeCalls {
    static UINT WINAPI DriveType(LPCWSTR root) {
        g_fake->driveQueries.emplace_back(root);
        // Only the first character counts, and its case matters: with 'E' in the map, a root
        // starting with 'e' is not found.
        const auto found = g_fake->driveTypes.find(root[0]);
        return found != g_fake->driveTypes.end() ? found->second : DRIVE_NO_ROOT_DIR;
    }

    static HANDLE WINAPI Create(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES,
                                DWORD disposition, DWORD flags, HANDLE) {
        g_fake->opens.push_back({path, access, share, disposition, flags});
        auto file = g_fake->files.find(path);
        if (file == g_fake->files.end()) {
            if (disposition != OPEN_ALWAYS) {
                g_fake->m_lastError = ERROR_FILE_NOT_FOUND;
                return INVALID_HANDLE_VALUE;
            }
            file = g_fake->files.emplace(path, FakeFile{}).first;
        }
        const HANDLE handle = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(g_fake->m_nextHandle));
        // Handles run 0x100, 0x104, 0x108 and are not reused, so a closed one stays unknown to
        // Find.
        g_fake->m_nextHandle += 4;
        g_fake->open[handle] = path;
        return handle;
    }

    // Gives null for a handle that is closed, was never given out or belongs to a mutex. A test
    // must not erase a file that is still open, or at() throws.
    static FakeFile* Find(HANDLE handle) {
        const auto open = g_fake->open.find(handle);
        if (open == g_fake->open.end()) return nullptr;
        return &g_fake->files.at(open->second);
    }

    static DWORD WINAPI FileType(HANDLE handle) {
        const FakeFile* file = Find(handle);
        return file != nullptr ? file->fileType : FILE_TYPE_UNKNOWN;
    }

    static BOOL WINAPI Information(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION info) {
        const FakeFile* file = Find(handle);
        if (file == nullptr || g_fake->failInformation) return FALSE;
        *info = BY_HANDLE_FILE_INFORMATION{};
        info->dwFileAttributes = file->attributes;
        info->nFileSizeLow = static_cast<DWORD>(file->content.size());
        return TRUE;
    }

    static DWORD WINAPI Size(HANDLE handle, LPDWORD high) {
        ++g_fake->sizeQueries;
        const FakeFile* file = Find(handle);
        // Written on success as well: INVALID_FILE_SIZE can also be the low half of a real size,
        // so a caller needs NO_ERROR here to tell the two apart.
        g_fake->m_lastError = file == nullptr ? ERROR_INVALID_HANDLE : g_fake->sizeError;
        if (high != nullptr) *high = 0;
        if (g_fake->m_lastError != NO_ERROR) return INVALID_FILE_SIZE;
        return static_cast<DWORD>(file->content.size());
    }

    static DWORD WINAPI LastError() { return g_fake->m_lastError; }

    static BOOL WINAPI Read(HANDLE handle, LPVOID buffer, DWORD length, LPDWORD got, LPOVERLAPPED) {
        g_fake->reads.push_back({buffer, length});
        const FakeFile* file = Find(handle);
        if (file == nullptr || g_fake->failReads) return FALSE;
        // No file position is kept, so each read starts at the first byte: a file of 100 bytes
        // asked for 512 gives 100, and gives the same 100 when asked again.
        const DWORD n = std::min<DWORD>(length, static_cast<DWORD>(file->content.size()));
        std::memcpy(buffer, file->content.data(), n);
        *got = n;
        return TRUE;
    }

    static BOOL WINAPI Write(HANDLE handle, LPCVOID buffer, DWORD length, LPDWORD put,
                             LPOVERLAPPED) {
        g_fake->writes.push_back({buffer, length});
        FakeFile* file = Find(handle);
        if (file == nullptr || g_fake->failWrites) return FALSE;
        // A writeMoves of 0 or more must not exceed length, since that many bytes are taken from
        // the buffer.
        const DWORD n = g_fake->writeMoves < 0 ? length : static_cast<DWORD>(g_fake->writeMoves);
        const std::string bytes(static_cast<const char*>(buffer), n);
        // Overwrites from the start and keeps the tail: "xy" over "ABCDEF" leaves "xyCDEF".
        // Content shorter than the bytes is replaced whole, and the file grows.
        file->content.replace(0, std::min(file->content.size(), bytes.size()), bytes);
        *put = n;
        return TRUE;
    }

    static BOOL WINAPI Close(HANDLE handle) {
        g_fake->closed.push_back(handle);
        // Mutexes and files draw on one handle counter, so a handle found here cannot be an open
        // file as well.
        if (g_fake->mutexes.erase(handle) == 1) return TRUE;
        return g_fake->open.erase(handle) == 1;
    }

    static BOOL WINAPI VolumeInformation(LPCWSTR root, LPWSTR, DWORD, LPDWORD serial, LPDWORD,
                                         LPDWORD, LPWSTR, DWORD) {
        const auto found = g_fake->volumeSerials.find(root[0]);
        if (found == g_fake->volumeSerials.end()) {
            g_fake->m_lastError = ERROR_NOT_READY;
            return FALSE;
        }
        *serial = found->second;
        return TRUE;
    }

    static HANDLE WINAPI Mutex(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name) {
        const std::wstring wanted = name;
        g_fake->mutexNames.push_back(wanted);
        if (g_fake->deniedMutexes.count(wanted) != 0) {
            g_fake->m_lastError = ERROR_ACCESS_DENIED;
            return nullptr;
        }
        bool exists = g_fake->otherMutexes.count(wanted) != 0;
        // A mutex made through this fake counts as existing until its last handle is closed.
        for (const auto& held : g_fake->mutexes) exists = exists || held.second == wanted;
        const HANDLE handle = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(g_fake->m_nextHandle));
        g_fake->m_nextHandle += 4;
        g_fake->mutexes[handle] = wanted;
        // An existing name still gets a handle, as with CreateMutexW, so only the last error tells
        // whether the mutex is new.
        g_fake->m_lastError = exists ? ERROR_ALREADY_EXISTS : NO_ERROR;
        return handle;
    }
};

namespace {
// Filled by position, so the order must follow the members of Win32FileApi.
const Win32FileApi kFakeApi{&FakeCalls::DriveType, &FakeCalls::Create,
                            &FakeCalls::FileType,  &FakeCalls::Information,
                            &FakeCalls::Size,      &FakeCalls::LastError,
                            &FakeCalls::Read,      &FakeCalls::Write,
                            &FakeCalls::Close,     &FakeCalls::VolumeInformation,
                            &FakeCalls::Mutex};
}  // namespace

FakeFileApi::FakeFileApi() {
    g_fake = this;
}

// Clears the pointer whichever fake it names, so with two alive the end of one would cut off the
// other.
FakeFileApi::~FakeFileApi() {
    g_fake = nullptr;
}

const Win32FileApi& FakeFileApi::Api() const {
    return kFakeApi;
}

}  // namespace pelmar
