// A full queue drops its oldest: a station that comes back wants the latest hour, not the
// first one.
#include "publish/outbox.h"

namespace pelmar::publish {

bool Outbox::Push(Message message) {
    if (m_capacity == 0) {
        ++m_dropped;
        return true;
    }
    bool dropped = false;
    if (m_messages.size() >= m_capacity) {
        m_messages.pop_front();
        ++m_dropped;
        dropped = true;
    }
    m_messages.push_back(std::move(message));
    return dropped;
}

}  // namespace pelmar::publish
