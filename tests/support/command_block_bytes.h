// Command blocks as the meter's disk receives them, laid out here by hand and not by the
// composer in link/, so that a test of the composer, the channel or the stand-in can
// disagree with it.
#pragma once

#include <cstddef>
#include <string>

namespace pelmar {

constexpr std::size_t kCommandBlockBytes = 512;

// "COMMANDLINE:", the text, "\r", zero bytes to 512. A text too long for the block is cut
// at the block's end and loses its "\r".
std::string CommandBlockBytes(const std::string& text);

// What a block says was sent: the text after "COMMANDLINE:" up to the zero fill, less the
// "\r" that ends it (the date and time commands keep their own). A block that is not of
// that form gives a text in angle brackets that says what is wrong, so that a comparison
// shows it.
std::string SentCommandText(const std::string& block);

}  // namespace pelmar
