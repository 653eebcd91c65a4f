// UTF-8 and UTF-16 through the system's own converters, lengths given, so embedded zero
// characters survive.
#include "platform/win32/utf16_text.h"

#include "platform/win32/windows_api.h"

#include <climits>

namespace pelmar {

// The converter runs twice, first without a buffer to learn the length, then into a string of that
// length. Two bytes of one Cyrillic letter give one unit. The converter takes its length as an int
// and refuses zero, hence the first test.
std::wstring Utf16(const std::string& utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX) return {};
    const int inLength = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, nullptr, 0);
    if (length <= 0) return {};
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, out.data(), length);
    return out;
}

// The same two steps back: one Cyrillic unit gives two bytes. CP_UTF8 requires the last two
// arguments to be null.
std::string Utf8(const std::wstring& utf16) {
    if (utf16.empty() || utf16.size() > INT_MAX) return {};
    const int inLength = static_cast<int>(utf16.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), inLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), inLength, out.data(), length, nullptr, nullptr);
    return out;
}

}  // namespace pelmar
