// The session's samples in a bounded ring: a day at one poll a second, the oldest dropped
// first, in a fixed bound of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "history/sample.h"

namespace pelmar::history {

// 24 h at one poll a second. Ticks come no faster than one a second (a slow poll or the
// alarm sound only delays them), so this many samples always cover at least a day.
inline constexpr std::size_t kHistoryCapacity = 86'400;

class SampleHistory {
public:
    explicit SampleHistory(std::size_t capacity = kHistoryCapacity);

    // Adds the newest sample; when full, the oldest goes.
    void Append(const Sample& sample);

    std::size_t Size() const { return m_size; }
    std::size_t Capacity() const { return m_capacity; }
    bool Empty() const { return m_size == 0; }
    // Oldest first: 0 is the oldest kept, Size() - 1 the newest. i must be below Size().
    Sample operator[](std::size_t i) const;
    Sample Newest() const { return (*this)[m_size - 1]; }

    // Counts every append since construction, also those whose sample has gone since: a
    // reader that saw the same count has seen everything.
    std::uint64_t Appended() const { return m_appended; }

    // The bytes the ring holds at most, whatever it has been fed: Capacity() stored samples.
    static constexpr std::size_t kBytesPerSample = 40;
    std::size_t ReservedBytes() const;

private:
    // A sample as kept: the clock's ticks instead of the time point and the flag beside the
    // mode, so a day of samples stays within its bound.
    struct Stored {
        std::int64_t ticks;
        double value;
        double threshold;
        double background;
        std::int32_t mode;
        bool alarm;
    };
    static_assert(sizeof(Stored) == kBytesPerSample, "the stated bound per sample");

    std::vector<Stored> m_ring;
    std::size_t m_capacity;
    std::size_t m_head = 0;  // where the oldest sample is once the ring is full
    std::size_t m_size = 0;
    std::uint64_t m_appended = 0;
};

}  // namespace pelmar::history
