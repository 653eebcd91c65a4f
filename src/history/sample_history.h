// The session's samples in a bounded ring: a day at one poll a second, the oldest dropped
// first, in a fixed bound of memory.
#pragma once

#include <algorithm>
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
    // Room for this many samples (at most the capacity) at once, for a ring about to be filled
    // with a record's samples: no growth step copies them, nor touches the memory twice.
    void Reserve(std::size_t samples);

    std::size_t Size() const { return m_size; }
    std::size_t Capacity() const { return m_capacity; }
    bool Empty() const { return m_size == 0; }
    // Oldest first: 0 is the oldest kept, Size() - 1 the newest. i must be below Size().
    Sample operator[](std::size_t i) const;
    Sample Newest() const { return (*this)[m_size - 1]; }
    // The time of sample i alone, for a walk that looks only at times.
    std::chrono::system_clock::time_point TimeAt(std::size_t i) const {
        return std::chrono::system_clock::time_point(
            std::chrono::system_clock::duration(m_ring[Slot(i)].ticks));
    }
    // Calls f(sample) for each sample from index `first` to the newest, oldest first: the
    // ring's two runs walked straight, for a chart that reads a day at every tick.
    template <typename F>
    void ForEach(std::size_t first, F&& f) const {
        for (std::size_t i = first; i < m_size;) {
            const std::size_t slot = Slot(i);
            const std::size_t run = std::min(m_size - i, m_ring.size() - slot);
            for (std::size_t k = 0; k < run; ++k) f(Unpacked(m_ring[slot + k]));
            i += run;
        }
    }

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

    std::size_t Slot(std::size_t i) const {
        const std::size_t slot = m_head + i;
        return slot < m_capacity ? slot : slot - m_capacity;
    }
    static Sample Unpacked(const Stored& s) {
        Sample sample;
        sample.time =
            std::chrono::system_clock::time_point(std::chrono::system_clock::duration(s.ticks));
        sample.mode = s.mode;
        sample.value = s.value;
        sample.threshold = s.threshold;
        sample.alarm = s.alarm;
        sample.background = s.background;
        return sample;
    }

    std::vector<Stored> m_ring;
    std::size_t m_capacity;
    std::size_t m_head = 0;  // where the oldest sample is once the ring is full
    std::size_t m_size = 0;
    std::uint64_t m_appended = 0;
};

}  // namespace pelmar::history
