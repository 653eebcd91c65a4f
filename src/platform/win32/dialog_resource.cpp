// Dialog templates come in two layouts; the extended one starts with version 1 and the
// signature 0xFFFF and keeps its style twelve bytes in, the plain one at its start.
#include "platform/win32/dialog_resource.h"

#include <cstring>

namespace pelmar {
namespace {

constexpr std::size_t kExtendedStyleOffset = 12;

std::size_t StyleOffset(const std::vector<unsigned char>& bytes) {
    const bool extended =
        bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    return extended ? kExtendedStyleOffset : 0;
}

// Where an extended template keeps its font's point size: after the fixed head (version,
// signature, help id, extended style, style, item count, x, y, cx, cy), the menu, the
// class and the caption, each a 0, an 0xFFFF with a number, or a string of 16-bit units.
std::size_t FontPointsOffset(const std::vector<unsigned char>& bytes) {
    constexpr std::size_t kFixedHead = 26;
    const bool extended =
        bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    if (!extended || bytes.size() < kFixedHead) return 0;
    DWORD style = 0;
    std::memcpy(&style, bytes.data() + kExtendedStyleOffset, sizeof style);
    if ((style & DS_SETFONT) == 0) return 0;
    auto unitAt = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    std::size_t at = kFixedHead;
    for (int field = 0; field < 3; ++field) {
        if (at + 2 > bytes.size()) return 0;
        const bool isMenuOrClass = field < 2;
        if (isMenuOrClass && unitAt(at) == 0xFFFF) {
            at += 4;
            continue;
        }
        while (at + 2 <= bytes.size() && unitAt(at) != 0) at += 2;
        at += 2;
    }
    return at + 2 <= bytes.size() ? at : 0;
}

}  // namespace

int DialogFontPoints(const std::vector<unsigned char>& bytes) {
    const std::size_t at = FontPointsOffset(bytes);
    return at == 0 ? 0 : bytes[at] | bytes[at + 1] << 8;
}

bool SetDialogFontPoints(std::vector<unsigned char>& bytes, int points) {
    const std::size_t at = FontPointsOffset(bytes);
    if (at == 0 || points < 1 || points > 0xFFFF) return false;
    bytes[at] = static_cast<unsigned char>(points);
    bytes[at + 1] = static_cast<unsigned char>(points >> 8);
    return true;
}

bool ClearVisibleStyle(std::vector<unsigned char>& bytes) {
    const std::size_t offset = StyleOffset(bytes);
    DWORD style = 0;
    if (bytes.size() < offset + sizeof style) return false;
    std::memcpy(&style, bytes.data() + offset, sizeof style);
    style &= ~static_cast<DWORD>(WS_VISIBLE);
    std::memcpy(bytes.data() + offset, &style, sizeof style);
    return true;
}

std::vector<unsigned char> HiddenDialogTemplate(HINSTANCE module, int id) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));  // RT_DIALOG
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const DWORD size = SizeofResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr || size == 0) return {};
    const auto* first = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> bytes(first, first + size);
    if (!ClearVisibleStyle(bytes)) return {};
    return bytes;
}

}  // namespace pelmar
