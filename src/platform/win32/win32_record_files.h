// The record's file on Windows: opened for appending, each line one WriteFile of the whole
// line or, when the disk takes only part of it, none of it; named in the system's save dialog.
#pragma once

#include <functional>
#include <string>

#include "panel/record_file.h"
#include "platform/win32/windows_api.h"

namespace pelmar {

class Win32RecordFiles final : public RecordFiles {
public:
    // `owner` gives the window the save dialog belongs to (none: a dialog of its own).
    explicit Win32RecordFiles(std::function<HWND()> owner = nullptr);

    // Refuses a file on the meter's volume: by its drive letter before anything is created,
    // and by the volume's serial number once open (a link can lead elsewhere). Only a file
    // on a disk is opened, never a device or a pipe. The file opened tells, by the volume's
    // serial number and its file index, whether its path still names it.
    OpenedRecordFile Open(const std::string& path, const std::string& meterRoot) override;
    // GetSaveFileNameW in the user's documents folder, with `fileName` proposed.
    std::string Choose(const std::string& fileName) override;

private:
    std::function<HWND()> m_owner;
};

// The user's documents folder, where the record's dialogs open; empty when the system has
// none to tell. shell32 is loaded on the first call.
std::wstring DocumentsFolder();
// The record's files in the system's file dialogs: CSV first, anything else on request.
inline constexpr wchar_t kRecordFilter[] = L"CSV (*.csv)\0*.csv\0Все файлы (*.*)\0*.*\0";

}  // namespace pelmar
