// VirtualAlloc hands out memory at the allocation granularity (64 KiB), so the block is
// page-aligned and zero-filled without any work of ours.
#include "platform/win32/win32_transfer_block.h"

#include <windows.h>

namespace pelmar {

namespace {

void ReleaseVirtual(unsigned char* memory) {
    VirtualFree(memory, 0, MEM_RELEASE);
}

}  // namespace

AlignedBlock VirtualAllocBlock() {
    void* memory = VirtualAlloc(nullptr, kBlockSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    return AlignedBlock(static_cast<unsigned char*>(memory), &ReleaseVirtual);
}

}  // namespace pelmar
