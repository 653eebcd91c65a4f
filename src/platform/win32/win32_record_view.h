// A past record in a chart window of its own on Windows: the window and the stream it draws
// live together; several may be open beside the panel, and `pelmar.exe --view` shows one alone.
#pragma once

#include "platform/win32/windows_api.h"

#include <memory>
#include <string>

#include "history/sample_stream.h"
#include "platform/win32/win32_chart_window.h"

namespace pelmar {

class Win32RecordView {
public:
    // Reads the record at `path` and shows it, owned by `owner` (nullptr: a window of its
    // own). Null, with the reason in `message`, when the file is refused; otherwise `message`
    // says how many lines were skipped, empty when none.
    static std::unique_ptr<Win32RecordView> Open(HINSTANCE module, const std::string& path,
                                                 HWND owner, std::string& message);

    Win32RecordView(HINSTANCE module, std::unique_ptr<history::SampleStream> stream);

    // Escape closes it; its other keys go to its controls.
    bool Process(MSG& msg) { return m_window.Process(msg); }
    // False once closed: its owner lets it go.
    bool Visible() const { return m_window.Visible(); }
    Win32ChartWindow& Window() { return m_window; }

private:
    // Declared first, so it goes after the window that draws it.
    std::unique_ptr<history::SampleStream> m_stream;
    Win32ChartWindow m_window;
};

// The system's open dialog in the documents folder, records first: the chosen path (UTF-8),
// or empty when cancelled.
std::string ChooseRecordToOpen(HWND owner);

}  // namespace pelmar
