// A packet's fixed header is one byte of type and one to four of remaining length, seven bits
// each, least significant first; the body follows.
#include "publish/packet_framer.h"

#include <algorithm>

namespace pelmar::publish {

bool PacketFramer::Feed(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (!m_failed && at < size) {
        switch (m_part) {
            case Part::Type:
                ++at;
                m_part = Part::Length;
                m_length = 0;
                m_factor = 1;
                m_lengthBytes = 0;
                break;
            case Part::Length: {
                const std::uint8_t byte = data[at++];
                m_length += (byte & 0x7fU) * m_factor;
                m_factor *= 128;
                ++m_lengthBytes;
                if ((byte & 0x80) != 0) {
                    if (m_lengthBytes == 4) m_failed = true;  // a fifth byte: not MQTT
                    break;
                }
                const std::uint64_t whole =
                    1 + static_cast<std::uint64_t>(m_lengthBytes) + m_length;
                if (whole > m_max) {
                    m_refused = whole;
                    m_failed = true;
                    break;
                }
                m_bodyLeft = m_length;
                m_part = m_bodyLeft > 0 ? Part::Body : Part::Type;
                break;
            }
            case Part::Body: {
                const std::uint64_t take = std::min<std::uint64_t>(m_bodyLeft, size - at);
                at += static_cast<std::size_t>(take);
                m_bodyLeft -= take;
                if (m_bodyLeft == 0) m_part = Part::Type;
                break;
            }
        }
    }
    return !m_failed;
}

}  // namespace pelmar::publish
