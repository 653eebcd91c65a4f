// A command block as the panel writes it: "COMMANDLINE:", the command text, "\r", zeros.
#pragma once

#include <cstddef>
#include <string>

namespace metersim {

constexpr std::size_t kBlockSize = 512;

struct CommandText {
    bool wellFormed = false;
    // The command text (up to its carriage return) when well formed; otherwise a printable
    // excerpt of what arrived, for the log.
    std::string text;
    std::string problem;  // why a block is not well formed
};

// Reads the first kBlockSize bytes at most; never looks past `size`.
CommandText ExtractCommand(const unsigned char* block, std::size_t size);

// Bytes shown so that a log line stays one printable line: "\r", "\n", "\\", "\"" and
// "\xNN" for the rest outside printable ASCII; longer input ends in "...".
std::string Printable(const unsigned char* bytes, std::size_t size, std::size_t maxBytes = 48);

}  // namespace metersim
