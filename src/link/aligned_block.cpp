// Page-aligned transfer memory: uncached transfers move whole blocks from page boundaries.
// The aligned operator new is the standard's own way to it and is there on every C runtime
// (aligned_alloc is not: Windows' has none).
#include <cstring>
#include <new>

#include "link/aligned_block.h"

namespace pelmar {

namespace {

constexpr std::size_t kPageSize = 4096;

void ReleasePage(unsigned char* memory) {
    ::operator delete (memory, std::align_val_t{kPageSize});
}

}  // namespace

AlignedBlock AlignedBlock::Allocate() {
    void* memory = ::operator new (kPageSize, std::align_val_t{kPageSize}, std::nothrow);
    if (memory == nullptr) return AlignedBlock();
    std::memset(memory, 0, kPageSize);
    return AlignedBlock(static_cast<unsigned char*>(memory), &ReleasePage);
}

}  // namespace pelmar
