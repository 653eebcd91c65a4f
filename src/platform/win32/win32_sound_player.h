// The alarm on Windows: the program's own WAVE resource 131, played from memory and
// synchronously.
#pragma once

#include <cstddef>

#include "panel/sound_player.h"

namespace pelmar {

struct Win32SoundApi;  // platform/win32/win32_sound_api.h

class Win32SoundPlayer final : public SoundPlayer {
public:
    // `module` is the program whose resources hold the sound; null means the running program.
    explicit Win32SoundPlayer(const Win32SoundApi& api, void* module = nullptr);
    explicit Win32SoundPlayer(void* module = nullptr);

    // Plays resource 131 of type "WAVE" of the module: the same sound as the bytes handed in
    // (both are made from res/), taken where a Windows program keeps it. A module without
    // that resource, and a PC without an audio device, stay silent.
    void PlayWave(const unsigned char* data, std::size_t size) override;

private:
    const Win32SoundApi& m_api;
    void* m_module;
};

}  // namespace pelmar
