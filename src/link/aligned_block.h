// The 512-byte block every transfer moves, and the page-aligned memory an uncached transfer
// moves it from.
#pragma once

#include <cstddef>
#include <memory>

namespace pelmar {

constexpr std::size_t kBlockSize = 512;

// 512 bytes of page-aligned, zero-filled memory, as uncached transfers require. The memory
// comes from the portable aligned allocation, or from a platform's own page allocator
// handed in with the function that gives it back.
class AlignedBlock {
public:
    using Release = void (*)(unsigned char*);

    AlignedBlock() : m_data(nullptr, Free{nullptr}) {}
    // Takes over memory of at least 512 page-aligned, zero-filled bytes; null makes an empty
    // block.
    AlignedBlock(unsigned char* memory, Release release) : m_data(memory, Free{release}) {}
    // An empty block when memory is short.
    static AlignedBlock Allocate();
    unsigned char* get() const { return m_data.get(); }
    explicit operator bool() const { return m_data != nullptr; }
    void reset() { m_data.reset(); }

private:
    struct Free {
        Release release;
        void operator()(unsigned char* p) const { release(p); }
    };
    std::unique_ptr<unsigned char, Free> m_data;
};

}  // namespace pelmar
