// System DLLs loaded on first use, by their full path in the system folder.
#include "platform/win32/system_library.h"

#include <string>

namespace pelmar {

FARPROC SystemFunction(const wchar_t* dll, const char* function) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + dll;
    // Already loaded: the same module again, one more reference that is never given back.
    HMODULE module = LoadLibraryW(path.c_str());
    return module != nullptr ? GetProcAddress(module, function) : nullptr;
}

}  // namespace pelmar
