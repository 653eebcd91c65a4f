// The ring of samples: grown in steps up to its capacity, then written over oldest first.
#include "history/sample_history.h"

#include <algorithm>

namespace pelmar::history {

namespace {

// The first step of growth: a short session costs little, a long one never more than the
// capacity (the vector is never left to double past it).
constexpr std::size_t kFirstReserve = 1024;

}  // namespace

SampleHistory::SampleHistory(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(capacity, 1)) {}

void SampleHistory::Append(const Sample& sample) {
    const Stored stored{
        sample.time.time_since_epoch().count(), sample.value, sample.threshold, sample.background,
        static_cast<std::int32_t>(sample.mode), sample.alarm};
    ++m_appended;
    if (m_size < m_capacity) {
        if (m_ring.size() == m_ring.capacity()) {
            m_ring.reserve(std::min(m_capacity, std::max(kFirstReserve, m_ring.capacity() * 2)));
        }
        m_ring.push_back(stored);
        ++m_size;
        return;
    }
    m_ring[m_head] = stored;
    m_head = (m_head + 1) % m_capacity;
}

void SampleHistory::Reserve(std::size_t samples) {
    m_ring.reserve(std::min(samples, m_capacity));
}

Sample SampleHistory::operator[](std::size_t i) const {
    return Unpacked(m_ring[Slot(i)]);
}

std::size_t SampleHistory::ReservedBytes() const {
    return m_ring.capacity() * sizeof(Stored);
}

}  // namespace pelmar::history
