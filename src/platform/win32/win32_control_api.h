// The system calls by which the panel operations reach the controls, as a table: a test
// hands in its own to count what a refresh costs, as each call repaints or asks the server.
#pragma once

#include "platform/win32/windows_api.h"

namespace pelmar {

struct Win32ControlApi {
    decltype(&::GetDlgItem) getDlgItem;
    decltype(&::SetWindowTextW) setWindowText;
    decltype(&::GetWindowTextLengthW) getWindowTextLength;
    decltype(&::GetWindowTextW) getWindowText;
    decltype(&::ShowWindow) showWindow;
    decltype(&::EnableWindow) enableWindow;
    decltype(&::IsWindowEnabled) isWindowEnabled;
    decltype(&::GetWindowLongW) getWindowLong;
    decltype(&::SendMessageW) sendMessage;
    decltype(&::InvalidateRect) invalidateRect;
    decltype(&::GetFocus) getFocus;
    decltype(&::GetForegroundWindow) getForegroundWindow;
    decltype(&::FlashWindowEx) flashWindowEx;
};

// The real ones.
const Win32ControlApi& SystemControlApi();

}  // namespace pelmar
