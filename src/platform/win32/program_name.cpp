// The program's name from the path of its own module.
#include "platform/win32/program_name.h"

#include "platform/win32/windows_api.h"

#include <vector>

namespace pelmar {

std::wstring ProgramNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/:");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) name.resize(dot);
    return name.empty() ? L"pelmar" : name;
}

std::wstring ProgramName() {
    // Long paths need more than MAX_PATH; a truncated result is retried with a larger buffer.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return ProgramNameOf(L"");
        if (length < buffer.size()) return ProgramNameOf(std::wstring(buffer.data(), length));
        if (buffer.size() >= 32768) return ProgramNameOf(L"");
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace pelmar
