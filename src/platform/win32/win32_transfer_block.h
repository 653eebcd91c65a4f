// The transfer block on Windows: whole pages from VirtualAlloc, zero-filled by the system.
#pragma once

#include "link/drive_channel.h"

namespace pelmar {

// The channel's block allocator on Windows (CPelmarApp's `allocateBlock`); an empty block
// when the system has no memory to give.
AlignedBlock VirtualAllocBlock();

}  // namespace pelmar
