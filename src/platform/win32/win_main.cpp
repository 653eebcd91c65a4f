// pelmar.exe: the panel on the Win32 drives and sound, in the Win32 dialog.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/cpelmar_app.h"
#include "platform/win32/program_name.h"
#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_drive_services.h"
#include "platform/win32/win32_log_sink.h"
#include "platform/win32/win32_panel_window.h"
#include "platform/win32/win32_record_files.h"
#include "platform/win32/win32_sound_player.h"
#include "platform/win32/win32_transfer_block.h"
#include "platform/win32/win32_tray_notifier.h"
#include "platform/win32/windows_api.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // --help and --version answer in a message box before any window of the panel exists.
    std::vector<std::string> args;
    for (int i = 1; i < __argc; ++i) args.push_back(pelmar::Utf8(__wargv[i]));
    const pelmar::CommandLineAnswer answer = pelmar::AnswerCommandLine(
        args, {pelmar::kOnWindows, "pelmar.exe", PELMAR_VERSION, pelmar::HelpLayout::kTabs});
    if (!answer.runPanel) {
        MessageBoxW(nullptr, pelmar::Utf16(answer.text).c_str(), pelmar::ProgramName().c_str(),
                    MB_OK | (answer.refused ? MB_ICONERROR : MB_ICONINFORMATION));
        return answer.exitStatus;
    }

    // The progress bar's class lives in the common controls; the manifest picks version 6.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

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
    panel.SetRecordFiles(records);
    panel.SetRecordAtConnect(answer.options.record);
    std::unique_ptr<pelmar::Win32TrayNotifier> notifier;
    if (!answer.options.noNotify) {
        notifier = std::make_unique<pelmar::Win32TrayNotifier>(
            instance, [&window] { return window.Handle(); });
        panel.SetAlarmNotifier(*notifier);
    }
    return panel.InitInstance();
}
