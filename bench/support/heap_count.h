// Every allocation of a benchmark program counted at the allocator, with its size kept in
// front of the block: the heap live now and the most live since a mark. Include it in one
// source of a program only, as it replaces the program's operator new and delete.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace pelmar::bench {

inline std::atomic<long long> g_liveBytes{0};
inline std::atomic<long long> g_peakBytes{0};

// The peak counts from here on.
inline void MarkPeak() {
    g_peakBytes = g_liveBytes.load();
}

}  // namespace pelmar::bench

void* operator new(std::size_t size) {
    void* block = std::malloc(size + alignof(std::max_align_t));
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const long long live = pelmar::bench::g_liveBytes += static_cast<long long>(size);
    long long peak = pelmar::bench::g_peakBytes;
    while (live > peak && !pelmar::bench::g_peakBytes.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + alignof(std::max_align_t);
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    void* block = static_cast<char*>(p) - alignof(std::max_align_t);
    pelmar::bench::g_liveBytes -= static_cast<long long>(*static_cast<std::size_t*>(block));
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
