// Page-aligned transfer memory: uncached transfers move whole blocks from page boundaries.
#include <cstdlib>
#include <cstring>

#include "link/drive_channel.h"

namespace pelmar {

namespace {
constexpr std::size_t kPageSize = 4096;  // aligned_alloc wants the size a multiple of it
}

AlignedBlock AlignedBlock::Allocate() {
    AlignedBlock block;
    void* memory = std::aligned_alloc(kPageSize, kPageSize);
    if (memory == nullptr) return block;
    std::memset(memory, 0, kPageSize);
    block.m_data.reset(static_cast<unsigned char*>(memory));
    return block;
}

void AlignedBlock::Free::operator()(unsigned char* p) const {
    std::free(p);
}

}  // namespace pelmar
