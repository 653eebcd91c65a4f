// Reading a record with the Win32 file API. The panel that writes a record shares it for
// reading only; this side shares it for writing and deleting too, so neither stops the other.
#include "platform/win32/win32_record_bytes.h"

#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_system_message.h"
#include "platform/win32/windows_api.h"

namespace pelmar {

namespace {

// Owns the open handle from construction on; copying is deleted because a second owner would close
// the same handle again.
class Win32RecordBytes final : public history::RecordBytes {
public:
    Win32RecordBytes(HANDLE file, std::uint64_t size) : m_file(file), m_size(size) {}
    ~Win32RecordBytes() override { CloseHandle(m_file); }
    Win32RecordBytes(const Win32RecordBytes&) = delete;
    Win32RecordBytes& operator=(const Win32RecordBytes&) = delete;

    // The size as it was at the open and never refreshed: a record still being appended to can
    // yield more bytes than this.
    std::uint64_t SizeHint() const override { return m_size; }

    bool Read(char* into, std::size_t room, std::size_t& got, std::string& reason) override {
        // ReadFile counts in 32 bits, so a larger room is capped before the cast: 0x100000000
        // would otherwise become 0 and read nothing.
        const DWORD most = room > 0x10000000 ? 0x10000000 : static_cast<DWORD>(room);
        DWORD read = 0;
        if (!ReadFile(m_file, into, most, &read, nullptr)) {
            reason = SystemMessage(GetLastError());
            return false;
        }
        // At the end of the file ReadFile succeeds with 0 bytes, so true with `got` 0 means the
        // end, while false leaves `got` untouched.
        got = read;
        return true;
    }

private:
    HANDLE m_file;
    std::uint64_t m_size;
};

}  // namespace

std::unique_ptr<history::RecordBytes> OpenWin32RecordBytes(const std::string& path,
                                                           std::string& reason) {
    HANDLE file = CreateFileW(Utf16(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = SystemMessage(GetLastError());
        return nullptr;
    }
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        // Closed by hand, since no Win32RecordBytes owns the handle yet.
        CloseHandle(file);
        reason = "not a file on a disk";
        return nullptr;
    }
    return std::make_unique<Win32RecordBytes>(file, static_cast<std::uint64_t>(size.QuadPart));
}

}  // namespace pelmar
