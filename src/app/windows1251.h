// The meter writes its texts in the single-byte Windows-1251 code page; the window takes
// UTF-8. This is the one place that turns the one into the other.
#pragma once

#include <string>
#include <string_view>

namespace pelmar {

// Each byte becomes one code point: ASCII as it is, 0x80..0xFF by the code page's table,
// and 0x98, which the code page leaves undefined, as U+FFFD.
std::string DecodeWindows1251(std::string_view bytes);

}  // namespace pelmar
