// Texts cross the panel operations as UTF-8 and reach the wide Windows functions as UTF-16,
// so Cyrillic shows right whatever the PC's code page.
#pragma once

#include <string>

namespace pelmar {

// Ill-formed input does not stop a conversion: each bad sequence becomes U+FFFD.
std::wstring Utf16(const std::string& utf8);
std::string Utf8(const std::wstring& utf16);

}  // namespace pelmar
