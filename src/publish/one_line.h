// A diagnostics line is one line: what a library or a broker says may hold line ends, control
// characters or a text of any length, and a log reader takes each line for one event.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmar::publish {

// The longest text a line carries from elsewhere; past it the text is cut and ends in "…".
inline constexpr std::size_t kOneLineMax = 300;

// Line ends become "; ", other control characters a space, runs of either one, the ends
// trimmed; cut at kOneLineMax bytes on a character's boundary.
std::string OneLine(std::string_view text);

}  // namespace pelmar::publish
