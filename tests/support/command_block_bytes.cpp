// Command blocks laid out and read back by hand.
#include "support/command_block_bytes.h"

namespace pelmar {
namespace {

// Builds a 512-byte block from a command text, and takes one apart again by checking size, header,
// zero fill and closing carriage return in that order.
constexpr char kHeader[] = "COMMANDLINE:";
constexpr std::size_t kHeaderSize = sizeof kHeader - 1;

}  // namespace

std::string CommandBlockBytes(const std::string& text) {
    std::string block = kHeader + text + "\r";
    block.resize(kCommandBlockBytes, '\0');
    return block;
}

std::string SentCommandText(const std::string& block) {
    if (block.size() != kCommandBlockBytes) return "<not one block>";
    if (block.compare(0, kHeaderSize, kHeader) != 0) return "<no header>";
    const std::size_t fill = block.find('\0');
    if (fill != std::string::npos && block.find_first_not_of('\0', fill) != std::string::npos) {
        return "<bytes after the zero fill>";
    }
    // Without a zero byte fill is npos, and substr clips the huge count to the block's end.
    std::string text = block.substr(kHeaderSize, fill - kHeaderSize);
    if (text.empty() || text.back() != '\r') return "<no carriage return>";
    text.pop_back();
    return text;
}

}  // namespace pelmar
