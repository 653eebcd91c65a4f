// The status-record parser over a 512-byte block, shared by the channel's members and the
// free ParseStatusBlock. Bytes are read only at 0..511; the cursor may run past the end.
#pragma once

#include <string_view>

#include "device/device_state.h"

namespace pelmar {

// The value at `pos` up to the next "," (or the block's end), cut at its first zero byte;
// `pos` ends one past that ",". A value starting outside the block is empty.
std::string_view NextStatusValue(const unsigned char* block, int& pos);

// Whether the record holds at least one key before its end: a block of zero bytes, or one
// that ends before any key, carries no status at all.
bool HoldsStatusKey(const unsigned char* block);

// Walks the record from byte 0 until "Z", "z" or the block's end, storing each key's value.
void ParseStatusRecord(const unsigned char* block, int& pos, DeviceState& state);

}  // namespace pelmar
