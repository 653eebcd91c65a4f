// A plain connection to the broker relayed through the station's own framer: libmosquitto
// 2.0 takes a packet of any announced size (up to 256 MB, allocated at its header), so the
// bytes reach it through a socket pair only after their header has been checked.
#pragma once

#include <poll.h>

#include <cstdint>
#include <string>

#include "publish/packet_framer.h"

namespace pelmar {

class PacketGuard {
public:
    explicit PacketGuard(std::size_t maxPacket) : m_framer(maxPacket) {}
    ~PacketGuard();
    PacketGuard(const PacketGuard&) = delete;
    PacketGuard& operator=(const PacketGuard&) = delete;

    // Takes the connected TCP socket from under the library's descriptor `librarySocket`
    // and puts one end of a socket pair there. False (and nothing changed) when it cannot.
    bool Install(int librarySocket);
    bool Active() const { return m_net >= 0 || m_relay >= 0; }

    // The two descriptors to wait on, with what the guard waits for.
    void Want(pollfd& net, pollfd& relay) const;
    // Moves what the two can take. When the broker sent a packet larger than allowed, both
    // are closed (the library then reads the end of its connection) and Refused() says how
    // large it was.
    void Pump(short netEvents, short relayEvents);
    std::uint64_t Refused() const { return m_refused; }

private:
    void FromNet();
    void FromLibrary();
    void Flush(int fd, std::string& pending);
    void CloseNet();
    void CloseRelay();

    publish::PacketFramer m_framer;
    int m_net = -1;    // the TCP connection to the broker
    int m_relay = -1;  // our end of the pair; the library has the other
    std::string m_toLibrary;
    std::string m_toNet;
    bool m_netEnded = false;
    std::uint64_t m_refused = 0;
};

}  // namespace pelmar
