// Where each MQTT packet from a broker begins and ends, from the bytes as they arrive, so that
// a packet larger than the station takes is refused at its header, before it is read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelmar::publish {

class PacketFramer {
public:
    // `maxPacket`: the largest whole packet (fixed header included) let through.
    explicit PacketFramer(std::size_t maxPacket) : m_max(maxPacket) {}

    // False once a packet announces more than the maximum, or a remaining length longer than
    // MQTT's four bytes; nothing is let through after that.
    bool Feed(const std::uint8_t* data, std::size_t size);

    // The size the refused packet announced, header included; 0 for a malformed length.
    std::uint64_t Refused() const { return m_refused; }

private:
    enum class Part { Type, Length, Body };
    std::size_t m_max;
    Part m_part = Part::Type;
    bool m_failed = false;
    std::uint64_t m_refused = 0;
    std::uint64_t m_length = 0;
    std::uint64_t m_factor = 1;
    int m_lengthBytes = 0;
    std::uint64_t m_bodyLeft = 0;
};

}  // namespace pelmar::publish
