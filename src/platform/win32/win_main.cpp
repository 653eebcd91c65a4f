// pelmar.exe: the panel on the Win32 drives and sound, in the Win32 dialog.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/cpelmar_app.h"
#include "app/run_with_options.h"
#include "platform/win32/program_name.h"
#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_drive_services.h"
#include "platform/win32/win32_log_sink.h"
#include "platform/win32/win32_panel_window.h"
#include "platform/win32/win32_record_files.h"
#include "platform/win32/win32_record_view.h"
#include "platform/win32/win32_sound_player.h"
#include "platform/win32/win32_transfer_block.h"
#include "platform/win32/win32_tray_notifier.h"
#include "platform/win32/windows_api.h"

namespace {

void SayInABox(const std::string& text, UINT icon) {
    MessageBoxW(nullptr, pelmar::Utf16(text).c_str(), pelmar::ProgramName().c_str(), MB_OK | icon);
}

// --view: the record's chart alone, no meter looked for; the program ends when it is closed.
int ViewRecord(HINSTANCE instance, const std::string& path) {
    std::string message;
    const std::unique_ptr<pelmar::Win32RecordView> view =
        pelmar::Win32RecordView::Open(instance, path, nullptr, message);
    if (!view) {
        SayInABox(message, MB_ICONERROR);
        return pelmar::kExitNoRecord;
    }
    if (!message.empty()) SayInABox(message, MB_ICONWARNING);
    MSG msg;
    while (view->Visible()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        if (view->Process(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return pelmar::kExitOperator;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // --help and --version answer in a message box before any window of the panel exists.
    std::vector<std::string> args;
    for (int i = 1; i < __argc; ++i) args.push_back(pelmar::Utf8(__wargv[i]));
    const pelmar::CommandLineAnswer answer = pelmar::AnswerCommandLine(
        args, {pelmar::kOnWindows, "pelmar.exe", PELMAR_VERSION, pelmar::HelpLayout::kTabs});
    if (!answer.runPanel) {
        SayInABox(answer.text, answer.refused ? MB_ICONERROR : MB_ICONINFORMATION);
        return answer.exitStatus;
    }

    // The progress bar's class lives in the common controls; the manifest picks version 6.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    if (!answer.options.view.empty()) return ViewRecord(instance, answer.options.view);

    // The profile root "Local AppWizard-Generated Applications" is not registered: it would
    // only name a key under HKEY_CURRENT_USER\Software that nothing reads or writes, and the
    // program keeps nothing on the PC, so the Windows build leaves the registry untouched.
    pelmar::Win32DriveServices drives;
    pelmar::Win32SoundPlayer sound(instance);
    pelmar::Win32PanelWindow window(instance);
    // QT_LOGGING_RULES="pelmar.*=true" says where the panel looked for the meter.
    pelmar::Win32LogSink toDebugger;
    pelmar::RulesLinkLog diagnostics(pelmar::Win32LoggingRules(), toDebugger);
    pelmar::CPelmarApp panel(window, window, drives, sound, &pelmar::VirtualAllocBlock);
    panel.SetLinkLog(diagnostics);
    pelmar::Win32RecordFiles records([&window] { return window.Handle(); });
    std::unique_ptr<pelmar::Win32TrayNotifier> notifier;
    if (!answer.options.noNotify) {
        notifier = std::make_unique<pelmar::Win32TrayNotifier>(
            instance, [&window] { return window.Handle(); });
        panel.SetAlarmNotifier(*notifier);
    }
    return pelmar::RunWithOptions(panel, answer.options, records);
}
