// The system's own words for an error, as the diagnostics and messages tell it.
#pragma once

#include <windows.h>

#include <string>

namespace pelmar {

// UTF-8 of a UTF-16 text, as the diagnostics are written.
std::string Narrow(const std::wstring& wide);

// The system's words for an error in the PC's language, and its number: "Access is denied
// (error 5)"; only the number where the system has no words for it.
std::string SystemMessage(DWORD error);

}  // namespace pelmar
