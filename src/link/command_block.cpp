// Composition of the command block.
#include "link/command_block.h"

#include <cstring>

#include "link/aligned_block.h"

namespace pelmar {

void ComposeCommandBlock(unsigned char* block, const char* command) {
    static constexpr char kHeader[] = "COMMANDLINE:";
    constexpr std::size_t kHeaderSize = sizeof kHeader - 1;
    constexpr std::size_t kRoom = kBlockSize - kHeaderSize;

    std::memset(block, 0, kBlockSize);
    std::memcpy(block, kHeader, kHeaderSize);
    if (command == nullptr) command = "";
    // Never scan a long text further than the block can hold.
    const void* end = std::memchr(command, 0, kRoom);
    const std::size_t length =
        end ? static_cast<std::size_t>(static_cast<const char*>(end) - command) : kRoom;
    std::memcpy(block + kHeaderSize, command, length);
    if (length < kRoom) block[kHeaderSize + length] = '\r';
}

}  // namespace pelmar
