// The readings waiting for the broker: a bounded queue that drops its oldest when full and
// counts what it dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "publish/payloads.h"

namespace pelmar::publish {

// One hour of readings at one a second.
constexpr std::size_t kOutboxHour = 3600;

class Outbox {
public:
    explicit Outbox(std::size_t capacity = kOutboxHour) : m_capacity(capacity) {}

    // Returns true when the oldest message had to make room.
    bool Push(Message message);
    bool Empty() const { return m_messages.empty(); }
    std::size_t Size() const { return m_messages.size(); }
    const Message& Front() const { return m_messages.front(); }
    void PopFront() { m_messages.pop_front(); }
    std::uint64_t Dropped() const { return m_dropped; }

private:
    std::size_t m_capacity;
    std::deque<Message> m_messages;
    std::uint64_t m_dropped = 0;
};

}  // namespace pelmar::publish
