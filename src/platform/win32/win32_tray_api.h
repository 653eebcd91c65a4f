// The system calls behind the alarm's notification, as a table, so a test sees what reaches
// them.
#pragma once

#include "platform/win32/windows_api.h"
// After windows.h, on which it builds.
#include <shellapi.h>

namespace pelmar {

struct Win32TrayApi {
    BOOL(WINAPI* notifyIcon)(DWORD message, NOTIFYICONDATAW* data);
    HWND(WINAPI* foregroundWindow)();
    BOOL(WINAPI* setForegroundWindow)(HWND window);
};

// The real ones; shell32 is loaded with the first notification, not with the program.
const Win32TrayApi& SystemTrayApi();

}  // namespace pelmar
