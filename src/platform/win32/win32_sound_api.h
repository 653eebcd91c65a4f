// The system calls behind the alarm, as a table, so a test sees what reaches them.
#pragma once

#include <windows.h>

namespace pelmar {

struct Win32SoundApi {
    decltype(&::FindResourceW) findResource;
    decltype(&::LoadResource) loadResource;
    decltype(&::LockResource) lockResource;
    BOOL(WINAPI* playSound)(LPCWSTR sound, HMODULE module, DWORD flags);
};

// The real ones.
const Win32SoundApi& SystemSoundApi();

// The resource of the alarm sound and its type, given by name.
constexpr WORD kAlarmWaveId = 131;
inline constexpr const wchar_t* kWaveResourceType = L"WAVE";

}  // namespace pelmar
