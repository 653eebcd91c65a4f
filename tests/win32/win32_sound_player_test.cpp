// The Win32 alarm through its system-call seam: resource 131 of type "WAVE" looked up in the
// program's module, loaded, locked and played from memory synchronously; any step that
// fails leaves it silent.
#include "platform/win32/win32_sound_player.h"

#include <windows.h>
// mmsystem.h needs the types of windows.h first.
#include <mmsystem.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/win32_sound_api.h"
#include "res/alarm_sound.h"

namespace pelmar {
namespace {

struct SoundCalls {
    HMODULE findModule = nullptr;
    std::wstring findId;
    std::wstring findType;
    bool found = true;
    bool loaded = true;
    bool locked = true;
    std::vector<std::pair<const void*, DWORD>> played;  // the sound and its flags
    HMODULE playModule = reinterpret_cast<HMODULE>(1);
};
SoundCalls* g_calls = nullptr;

const unsigned char kWave[] = "RIFF....WAVEfmt ";
HRSRC const kFound = reinterpret_cast<HRSRC>(0x20);
HGLOBAL const kLoaded = reinterpret_cast<HGLOBAL>(0x30);

// A resource name or type is either a number (MAKEINTRESOURCE) or a text.
std::wstring NameOf(LPCWSTR name) {
    if (IS_INTRESOURCE(name)) return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

HRSRC WINAPI Find(HMODULE module, LPCWSTR id, LPCWSTR type) {
    g_calls->findModule = module;
    g_calls->findId = NameOf(id);
    g_calls->findType = NameOf(type);
    return g_calls->found ? kFound : nullptr;
}

HGLOBAL WINAPI Load(HMODULE, HRSRC resource) {
    return g_calls->loaded && resource == kFound ? kLoaded : nullptr;
}

LPVOID WINAPI Lock(HGLOBAL loaded) {
    return g_calls->locked && loaded == kLoaded ? const_cast<unsigned char*>(kWave) : nullptr;
}

BOOL WINAPI Play(LPCWSTR sound, HMODULE module, DWORD flags) {
    g_calls->played.emplace_back(sound, flags);
    g_calls->playModule = module;
    return TRUE;
}

const Win32SoundApi kFakeSound{&Find, &Load, &Lock, &Play};

class Win32Sound : public ::testing::Test {
protected:
    Win32Sound() { g_calls = &calls; }
    ~Win32Sound() override { g_calls = nullptr; }

    void PlayAlarm(Win32SoundPlayer& player) {
        const SoundBytes wave = AlarmWave();
        player.PlayWave(wave.data, wave.size);
    }

    SoundCalls calls;
    HMODULE const module = reinterpret_cast<HMODULE>(0x400000);
};

TEST_F(Win32Sound, PlaysTheLockedWaveResourceFromMemoryAndWaitsForIt) {
    Win32SoundPlayer player(kFakeSound, module);
    PlayAlarm(player);
    EXPECT_EQ(calls.findModule, module);
    EXPECT_EQ(calls.findId, L"#131");
    EXPECT_EQ(calls.findType, L"WAVE") << "the type is given by name";
    ASSERT_EQ(calls.played.size(), 1u);
    EXPECT_EQ(calls.played[0].first, static_cast<const void*>(kWave));
    EXPECT_EQ(calls.played[0].second, DWORD{SND_MEMORY | SND_SYNC | SND_NODEFAULT});
    EXPECT_EQ(calls.played[0].second & SND_ASYNC, 0u) << "the alarm plays synchronously";
    EXPECT_EQ(calls.playModule, nullptr) << "a sound in memory names no module";
}

TEST_F(Win32Sound, AnyStepThatFailsIsSilent) {
    const struct {
        const char* what;
        bool found, loaded, locked;
    } cases[] = {
        {"no resource", false, true, true},
        {"not loaded", true, false, true},
        {"not locked", true, true, false},
    };
    for (const auto& c : cases) {
        calls.found = c.found;
        calls.loaded = c.loaded;
        calls.locked = c.locked;
        Win32SoundPlayer player(kFakeSound, module);
        PlayAlarm(player);
        EXPECT_TRUE(calls.played.empty()) << c.what;
    }
}

// The real system calls on the program's real resources (the test program carries the same
// generated resources as pelmar.exe): the sound that reaches PlaySoundW is the alarm of res/.
// Under Wine without an audio device it plays to nothing; the call returns all the same.
std::vector<const void*> g_playedForReal;

BOOL WINAPI PlayForReal(LPCWSTR sound, HMODULE module, DWORD flags) {
    g_playedForReal.push_back(sound);
    return PlaySoundW(sound, module, flags);
}

TEST(Win32SoundSystem, TheProgramsWaveResourceIsTheAlarmThatIsPlayed) {
    const Win32SoundApi real = SystemSoundApi();
    const Win32SoundApi recorded{real.findResource, real.loadResource, real.lockResource,
                                 &PlayForReal};
    g_playedForReal.clear();
    Win32SoundPlayer player(recorded);
    const SoundBytes wave = AlarmWave();
    player.PlayWave(wave.data, wave.size);

    ASSERT_EQ(g_playedForReal.size(), 1u) << "resource 131 of type \"WAVE\" found and locked";
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(kAlarmWaveId), kWaveResourceType);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(nullptr, found), wave.size);
    EXPECT_EQ(std::memcmp(g_playedForReal[0], wave.data, wave.size), 0);
}

}  // namespace
}  // namespace pelmar
