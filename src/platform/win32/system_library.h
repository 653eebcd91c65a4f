// A function of a system DLL, loaded when it is first needed rather than with the program:
// each DLL imported at start is loaded before the panel can be shown.
#pragma once

#include "platform/win32/windows_api.h"

namespace pelmar {

// `name` ("winmm.dll") from the system folder only, never from the program's or the current
// folder, where another file of that name could be put; kept loaded for the program's life.
// nullptr when the DLL or the function is not there.
FARPROC SystemFunction(const wchar_t* dll, const char* function);

// The same, typed: SystemFunctionAs<decltype(&::PlaySoundW)>(L"winmm.dll", "PlaySoundW").
template <typename Function>
Function SystemFunctionAs(const wchar_t* dll, const char* function) {
    // Through the one function type a cast to another is meant to go by.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(SystemFunction(dll, function)));
}

}  // namespace pelmar
