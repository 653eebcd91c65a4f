// 32,768 characters: the longest path Windows takes, so a deep folder is never cut.
#include "platform/win32/win32_file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "platform/win32/system_library.h"

namespace pelmar {

// Both dialog functions are looked up on the first call, whichever is asked for, and the results,
// null included, are kept for later calls.
std::wstring AskForFile(const FileQuestion& question) {
    static const auto saveFileName =
        SystemFunctionAs<decltype(&::GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    static const auto openFileName =
        SystemFunctionAs<decltype(&::GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    const auto ask = question.save ? saveFileName : openFileName;
    if (ask == nullptr) return {};
    std::vector<wchar_t> chosen(32768, L'\0');
    // Copies at most 32,767 characters, so the last zero of the buffer stays as the terminator.
    question.proposed.copy(chosen.data(), chosen.size() - 1);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = question.owner;
    dialog.lpstrFilter = question.filter;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = question.folder.empty() ? nullptr : question.folder.c_str();
    dialog.lpstrTitle = question.title;
    dialog.lpstrDefExt = question.defaultExtension;
    dialog.Flags = question.flags | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER;
    // Cancelling and a dialog error both give zero here, so callers see the same empty path.
    if (!ask(&dialog)) return {};
    // Reads up to the first NUL: with OFN_ALLOWMULTISELECT and several files picked, that would be
    // the folder alone.
    return chosen.data();
}

}  // namespace pelmar
