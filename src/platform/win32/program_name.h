// The application's name: the program's file name without its folder and extension, the
// caption of every message box.
#pragma once

#include <string>

namespace pelmar {

std::wstring ProgramName();
// The same rule on a given path; "pelmar" when nothing is left.
std::wstring ProgramNameOf(const std::wstring& path);

}  // namespace pelmar
