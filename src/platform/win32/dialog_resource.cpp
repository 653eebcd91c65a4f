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

}  // namespace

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
