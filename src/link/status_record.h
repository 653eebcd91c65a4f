// The status-record parser over a 512-byte block, shared by the channel's members and the
// free ParseStatusBlock. Bytes are read only at 0..511; the cursor may run past the end.
#pragma once

#include <string_view>

#include "device/device_state.h"
#include "link/aligned_block.h"

namespace pelmar {

// The parser's three steps over the block at the cursor `pos`, which each moves one past
// the "," that ends the value (or past the block's end).
// The value text up to the next "," or the block's end, cut at its first zero byte. A value
// starting outside the block is empty.
std::string_view NextToken(const unsigned char* block, int& pos);
// That value read as a real, and as an integer (number_text.h's grammars).
double NextReal(const unsigned char* block, int& pos);
int NextInt(const unsigned char* block, int& pos);

// Whether the record holds at least one key before its end: a block of zero bytes, or one
// that ends before any key, carries no status at all.
bool HoldsStatusKey(const unsigned char* block);

// The keys of the meter's identity: kind, serial number, date of manufacture, firmware.
inline constexpr char kIdentityKeys[] = {'y', 'M', 'v', 'Y'};

// Whether the block is a meter's record: it holds every identity key and ends at an end key
// ("Z" or "z"), not at the block's end. A stranger's file that happens to hold a key letter,
// or a record cut short, is not.
bool HoldsMeterRecord(const unsigned char* block);

// Walks the record from byte 0 until "Z", "z" or the block's end, storing each key's value.
void ParseStatusRecord(const unsigned char* block, int& pos, DeviceState& state);

// Parses one status block into a device state, as a poll does; for tests, fuzzing and the
// meter stand-in's own checks.
void ParseStatusBlock(const unsigned char (&block)[kBlockSize], DeviceState& state);

}  // namespace pelmar
