// Appending the record's lines on Windows. Each write goes to the end of the file; a write
// the disk takes only part of is cut back, so the file always ends on a whole line.
#include "platform/win32/win32_record_files.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cwctype>
#include <utility>
#include <vector>

#include "platform/win32/system_library.h"
#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_file_dialog.h"
#include "platform/win32/win32_system_message.h"

namespace pelmar {

namespace {

// Owns one file handle.
class Handle {
public:
    // Takes over the handle: the destructor closes it, and with copying deleted no second object
    // can close it again.
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (IsOpen()) CloseHandle(m_handle);
    }
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so that is the value
    // tested.
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// The first call returns the room needed with the terminating null, the second the length without
// it: for "C:\a.csv" 9, then 8. A second result that is not below the first means the text did not
// fit; the path is then returned as it came, as it is when either call fails.
std::wstring FullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
    full.resize(length < size ? length : 0);
    return full.empty() ? path : full;
}

// The drive letter a full path starts with ("E:\..."), or 0 for a network or device path.
wchar_t LetterOf(const std::wstring& full) {
    if (full.size() < 2 || full[1] != L':') return 0;
    // Upper case, so that "e:" and "E:" compare equal.
    return static_cast<wchar_t>(std::towupper(full[0]));
}

// The root must end in a backslash, as GetVolumeInformationW requires.
bool SerialOf(const std::wstring& root, DWORD& serial) {
    return GetVolumeInformationW(root.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0) !=
           0;
}

// The file a handle is open on: its volume and its index there.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
    }
};

bool IdentityOf(HANDLE handle, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return false;
    identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

class Win32RecordFile final : public RecordFile {
public:
    explicit Win32RecordFile(HANDLE handle) : m_file(handle) {}

    // Once open, the path it was opened by, and which file that was.
    void Remember(std::wstring fullPath) {
        m_path = std::move(fullPath);
        m_known = IdentityOf(m_file.Get(), m_identity);
    }

    // Windows itself refuses to delete or replace the file while this handle holds it (no
    // FILE_SHARE_DELETE); a file server or Wine's host can all the same. The path is opened
    // afresh for its identity only, which no share mode forbids.
    RecordPathState PathState() override {
        if (!m_known) return RecordPathState::Same;
        Handle named(CreateFileW(m_path.c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!named.IsOpen()) {
            const DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                       ? RecordPathState::Deleted
                       : RecordPathState::Same;
        }
        FileIdentity now;
        if (!IdentityOf(named.Get(), now)) return RecordPathState::Same;
        return now == m_identity ? RecordPathState::Same : RecordPathState::Replaced;
    }

    bool Append(const std::string& line, std::string& reason) override {
        // Keeps the length before the write, which is also where a failed write is cut back to:
        // with 100 bytes in the file and 25 of a 40-byte line written, the file goes from 125 back
        // to 100.
        LARGE_INTEGER end{};
        if (!SetFilePointerEx(m_file.Get(), LARGE_INTEGER{}, &end, FILE_END)) {
            reason = SystemMessage(GetLastError());
            return false;
        }
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(line.size());
        if (WriteFile(m_file.Get(), line.data(), size, &written, nullptr) && written == size) {
            return true;
        }
        // Read before the calls that cut the file back, since they can replace the thread's last
        // error.
        const DWORD error = GetLastError();
        // A short write can succeed without setting an error; it is then reported as a full disk.
        reason = SystemMessage(written < size && error == ERROR_SUCCESS ? ERROR_DISK_FULL : error);
        // Whatever part went in is taken out again.
        if (SetFilePointerEx(m_file.Get(), end, nullptr, FILE_BEGIN)) SetEndOfFile(m_file.Get());
        return false;
    }

private:
    Handle m_file;
    std::wstring m_path;
    FileIdentity m_identity;
    bool m_known = false;  // the system told the file's identity at the open
};

}  // namespace

Win32RecordFiles::Win32RecordFiles(std::function<HWND()> owner) : m_owner(std::move(owner)) {}

OpenedRecordFile Win32RecordFiles::Open(const std::string& path, const std::string& meterRoot) {
    OpenedRecordFile opened;
    const std::wstring full = FullPath(Utf16(path));
    const std::wstring meter = meterRoot.size() >= 2 ? Utf16(meterRoot.substr(0, 2)) + L"\\" : L"";
    if (!meter.empty() && LetterOf(full) == LetterOf(meter)) {
        opened.onMeterDisk = true;
        return opened;
    }
    HANDLE raw = CreateFileW(full.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) {
        opened.reason = SystemMessage(GetLastError());
        return opened;
    }
    auto file = std::make_unique<Win32RecordFile>(raw);
    if (GetFileType(raw) != FILE_TYPE_DISK) {
        opened.reason = "not a file on a disk";
        return opened;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    DWORD meterSerial = 0;
    if (!meter.empty() && GetFileInformationByHandle(raw, &info) && SerialOf(meter, meterSerial) &&
        info.dwVolumeSerialNumber == meterSerial) {
        opened.onMeterDisk = true;
        return opened;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(raw, &size);
    char head[kRecordHeadBytes];
    DWORD got = 0;
    if (!ReadFile(raw, head, sizeof head, &got, nullptr)) {
        opened.reason = SystemMessage(GetLastError());
        return opened;
    }
    opened.head.assign(head, got);
    opened.size = static_cast<std::uint64_t>(size.QuadPart);
    if (size.QuadPart > 0) {
        const LONGLONG tailBytes = static_cast<LONGLONG>(kRecordTailBytes);
        LARGE_INTEGER from{};
        from.QuadPart = size.QuadPart > tailBytes ? size.QuadPart - tailBytes : 0;
        std::string tail(static_cast<std::size_t>(size.QuadPart - from.QuadPart), '\0');
        DWORD read = 0;
        if (!SetFilePointerEx(raw, from, nullptr, FILE_BEGIN) ||
            !ReadFile(raw, &tail[0], static_cast<DWORD>(tail.size()), &read, nullptr)) {
            opened.reason = SystemMessage(GetLastError());
            return opened;
        }
        tail.resize(read);
        if (!tail.empty()) opened.endsWithNewline = tail.back() == '\n';
        opened.tail = std::move(tail);
    }
    file->Remember(full);
    opened.file = std::move(file);
    return opened;
}

// The chooser's DLLs come when the operator first asks for a record: imported, shell32 and
// comdlg32 (and COM under them) are loaded before the panel is shown.
std::wstring DocumentsFolder() {
    static const auto folderPath =
        SystemFunctionAs<decltype(&::SHGetFolderPathW)>(L"shell32.dll", "SHGetFolderPathW");
    wchar_t documents[MAX_PATH] = {};
    if (folderPath == nullptr ||
        FAILED(folderPath(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents))) {
        return {};
    }
    return documents;
}

std::string Win32RecordFiles::Choose(const std::string& fileName) {
    FileQuestion question;
    question.owner = m_owner ? m_owner() : nullptr;
    question.save = true;
    question.title = L"Записывать в файл";
    question.filter = kRecordFilter;
    question.defaultExtension = L"csv";
    question.folder = DocumentsFolder();
    question.proposed = Utf16(fileName);
    // No question about a file that exists: the record appends to it.
    question.flags = OFN_PATHMUSTEXIST;
    return Utf8(AskForFile(question));
}

}  // namespace pelmar
