// The alarm through the system's own sound playing: PlaySoundW from memory, synchronously.
#include "platform/win32/win32_sound_player.h"

#include <windows.h>
// mmsystem.h needs the types of windows.h first.
#include <mmsystem.h>

#include "platform/win32/system_library.h"
#include "platform/win32/win32_sound_api.h"

namespace pelmar {

namespace {

// winmm comes with the first alarm, not with the program: imported, it is loaded before the
// panel is shown.
BOOL WINAPI PlaySoundThroughWinmm(LPCWSTR sound, HMODULE module, DWORD flags) {
    static const auto play = SystemFunctionAs<decltype(&::PlaySoundW)>(L"winmm.dll", "PlaySoundW");
    return play != nullptr ? play(sound, module, flags) : FALSE;
}

}  // namespace

const Win32SoundApi& SystemSoundApi() {
    static const Win32SoundApi api{&::FindResourceW, &::LoadResource, &::LockResource,
                                   &PlaySoundThroughWinmm};
    return api;
}

Win32SoundPlayer::Win32SoundPlayer(const Win32SoundApi& api, void* module)
    : m_api(api), m_module(module) {}

Win32SoundPlayer::Win32SoundPlayer(void* module) : Win32SoundPlayer(SystemSoundApi(), module) {}

void Win32SoundPlayer::PlayWave(const unsigned char* /*data*/, std::size_t /*size*/) {
    const HMODULE module = static_cast<HMODULE>(m_module);
    const HRSRC found =
        m_api.findResource(module, MAKEINTRESOURCEW(kAlarmWaveId), kWaveResourceType);
    if (found == nullptr) return;
    const HGLOBAL loaded = m_api.loadResource(module, found);
    if (loaded == nullptr) return;
    const void* wave = m_api.lockResource(loaded);
    if (wave == nullptr) return;
    // Without SND_ASYNC the call returns when the sound has ended; SND_NODEFAULT keeps a PC
    // without a usable device silent instead of playing the system's default sound.
    m_api.playSound(static_cast<LPCWSTR>(wave), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT);
}

}  // namespace pelmar
