// pelmar.exe: the panel on the Win32 drives and sound, in the Win32 dialog.
#include "app/cpelmar_app.h"
#include "platform/win32/win32_drive_services.h"
#include "platform/win32/win32_panel_window.h"
#include "platform/win32/win32_sound_player.h"
#include "platform/win32/win32_transfer_block.h"
#include "platform/win32/windows_api.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The progress bar's class lives in the common controls; the manifest picks version 6.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    // The profile root "Local AppWizard-Generated Applications" is not registered: it would
    // only name a key under HKEY_CURRENT_USER\Software that nothing reads or writes, and the
    // program keeps nothing on the PC, so the Windows build leaves the registry untouched.
    pelmar::Win32DriveServices drives;
    pelmar::Win32SoundPlayer sound(instance);
    pelmar::Win32PanelWindow window(instance);
    pelmar::CPelmarApp panel(window, window, drives, sound, &pelmar::VirtualAllocBlock);
    return panel.InitInstance();
}
