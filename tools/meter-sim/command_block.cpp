// Splits a written block into its command text; every byte is examined within its bounds.
#include "command_block.h"

#include <algorithm>
#include <cstring>

namespace metersim {

namespace {

constexpr char kPrefix[] = "COMMANDLINE:";
constexpr std::size_t kPrefixSize = sizeof kPrefix - 1;

// The bytes that matter in a garbage block: up to its trailing zeros.
std::size_t Meaningful(const unsigned char* bytes, std::size_t size) {
    while (size > 0 && bytes[size - 1] == 0) --size;
    return size;
}

}  // namespace

std::string Printable(const unsigned char* bytes, std::size_t size, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    const std::size_t shown = std::min(size, maxBytes);
    for (std::size_t i = 0; i < shown; ++i) {
        const unsigned char c = bytes[i];
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    if (size > shown) out += "...";
    return out;
}

CommandText ExtractCommand(const unsigned char* block, std::size_t size) {
    size = std::min(size, kBlockSize);
    CommandText result;
    if (size < kPrefixSize || std::memcmp(block, kPrefix, kPrefixSize) != 0) {
        result.text = Printable(block, Meaningful(block, size));
        result.problem = "no COMMANDLINE: prefix";
        return result;
    }
    const unsigned char* text = block + kPrefixSize;
    const std::size_t room = size - kPrefixSize;
    // The text ends at its carriage return; a zero byte before it means the block was cut.
    for (std::size_t i = 0; i < room; ++i) {
        if (text[i] == '\r') {
            result.wellFormed = true;
            result.text.assign(reinterpret_cast<const char*>(text), i);
            return result;
        }
        if (text[i] == 0) {
            result.text = Printable(block, kPrefixSize + i);
            result.problem = "command text not ended by a carriage return";
            return result;
        }
    }
    result.text = Printable(block, size);
    result.problem = "command text not ended by a carriage return";
    return result;
}

}  // namespace metersim
