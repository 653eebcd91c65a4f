// The system's file dialog, as the record, its opening and the chart's picture ask it: one
// place that fills OPENFILENAMEW, with comdlg32 loaded when first asked for.
#pragma once

#include "platform/win32/windows_api.h"

#include <string>

namespace pelmar {

struct FileQuestion {
    HWND owner = nullptr;
    bool save = false;  // the save dialog; otherwise the open one
    const wchar_t* title = L"";
    const wchar_t* filter = L"";  // pairs of a name and a pattern, each ended by a NUL
    const wchar_t* defaultExtension = nullptr;  // added to a name typed without one
    std::wstring folder;                        // where it starts; empty: the system's choice
    std::wstring proposed;                      // the name offered
    DWORD flags = 0;  // OFN_NOCHANGEDIR, OFN_HIDEREADONLY and OFN_EXPLORER added
};

// The path chosen; empty when the operator cancelled or the dialog is not there.
std::wstring AskForFile(const FileQuestion& question);

}  // namespace pelmar
