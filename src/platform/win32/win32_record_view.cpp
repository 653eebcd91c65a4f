// A record opened again on Windows: loaded by the core, drawn by the panel's own chart window
// class, titled after its file.
#include "platform/win32/win32_record_view.h"

#include <commdlg.h>

#include <utility>
#include <vector>

#include "history/record_load.h"
#include "platform/win32/system_library.h"
#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_file_dialog.h"
#include "platform/win32/win32_record_bytes.h"
#include "platform/win32/win32_record_files.h"

namespace pelmar {

std::unique_ptr<Win32RecordView> Win32RecordView::Open(HINSTANCE module, const std::string& path,
                                                       HWND owner, std::string& message) {
    history::LoadedRecord loaded = history::LoadRecordAt(path, &OpenWin32RecordBytes);
    message = loaded.message;
    if (loaded.stream == nullptr) return nullptr;
    auto view = std::make_unique<Win32RecordView>(module, std::move(loaded.stream));
    view->m_window.Open(owner);
    if (view->m_window.Handle() == nullptr) {
        message = "the chart window could not be made";
        return nullptr;
    }
    SetWindowTextW(view->m_window.Handle(), Utf16(history::RecordViewTitle(path)).c_str());
    return view;
}

Win32RecordView::Win32RecordView(HINSTANCE module, std::unique_ptr<history::SampleStream> stream)
    : m_stream(std::move(stream)), m_window(module, *m_stream) {}

// As the record's save dialog, its DLLs come when first asked for.
std::string ChooseRecordToOpen(HWND owner) {
    FileQuestion question;
    question.owner = owner;
    question.title = L"Открыть запись";
    question.filter = kRecordFilter;
    question.folder = DocumentsFolder();
    question.flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    return Utf8(AskForFile(question));
}

}  // namespace pelmar
