// The 512-byte command block the meter takes from its command file.
#pragma once

namespace pelmar {

// "COMMANDLINE:", the text, "\r", zero bytes to 512. A text beyond 499 bytes is cut at the
// block's end and loses its "\r". A null text counts as empty.
void ComposeCommandBlock(unsigned char* block, const char* command);

}  // namespace pelmar
