// The relay runs on the network thread, between the library's turns: it never blocks, and
// holds at most one buffer of bytes each way, so a broker that floods gains nothing.
#include "platform/mqtt/packet_guard.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace pelmar {

namespace {

// Past this much waiting for the other side, the guard reads no more from this one.
constexpr std::size_t kBuffered = 64 * 1024;

}  // namespace

PacketGuard::~PacketGuard() {
    CloseNet();
    CloseRelay();
}

bool PacketGuard::Install(int librarySocket) {
    const int net = fcntl(librarySocket, F_DUPFD_CLOEXEC, 0);
    if (net < 0) return false;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) {
        close(net);
        return false;
    }
    // The library keeps its descriptor's number (and its TLS-free, plain read and write on
    // it); what it reads there from now on has passed the framer.
    if (dup3(pair[0], librarySocket, O_CLOEXEC) < 0) {
        close(net);
        close(pair[0]);
        close(pair[1]);
        return false;
    }
    close(pair[0]);
    fcntl(net, F_SETFL, fcntl(net, F_GETFL) | O_NONBLOCK);
    m_net = net;
    m_relay = pair[1];
    return true;
}

void PacketGuard::Want(pollfd& net, pollfd& relay) const {
    net = {m_net, 0, 0};
    relay = {m_relay, 0, 0};
    if (m_net >= 0) {
        if (m_toLibrary.size() < kBuffered && !m_netEnded) net.events |= POLLIN;
        if (!m_toNet.empty()) net.events |= POLLOUT;
    }
    if (m_relay >= 0) {
        if (m_toNet.size() < kBuffered) relay.events |= POLLIN;
        if (!m_toLibrary.empty()) relay.events |= POLLOUT;
    }
}

void PacketGuard::Pump(short netEvents, short relayEvents) {
    if (m_net >= 0 && (netEvents & (POLLIN | POLLHUP | POLLERR)) != 0) FromNet();
    if (m_relay >= 0 && (relayEvents & (POLLIN | POLLHUP | POLLERR)) != 0) FromLibrary();
    if (m_relay >= 0) Flush(m_relay, m_toLibrary);
    if (m_net >= 0) Flush(m_net, m_toNet);
    // The broker is gone and the library has had all it sent: it reads the end next.
    if (m_netEnded && m_toLibrary.empty() && m_relay >= 0) shutdown(m_relay, SHUT_WR);
}

void PacketGuard::FromNet() {
    char chunk[16 * 1024];
    while (m_net >= 0 && m_toLibrary.size() < kBuffered) {
        const ssize_t got = read(m_net, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (got <= 0) {
            m_netEnded = true;
            return;
        }
        if (!m_framer.Feed(reinterpret_cast<const std::uint8_t*>(chunk),
                           static_cast<std::size_t>(got))) {
            // Nothing of the oversized packet reaches the library, which sees its
            // connection end.
            m_refused = m_framer.Refused() > 0 ? m_framer.Refused() : 1;
            m_toLibrary.clear();
            CloseNet();
            CloseRelay();
            return;
        }
        m_toLibrary.append(chunk, static_cast<std::size_t>(got));
    }
}

void PacketGuard::FromLibrary() {
    char chunk[16 * 1024];
    while (m_relay >= 0 && m_toNet.size() < kBuffered) {
        const ssize_t got = read(m_relay, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (got <= 0) {
            // The library closed its connection: what it wrote last (its DISCONNECT) goes
            // out, then the broker's connection closes too.
            CloseRelay();
            if (m_net >= 0) Flush(m_net, m_toNet);
            CloseNet();
            return;
        }
        m_toNet.append(chunk, static_cast<std::size_t>(got));
    }
}

void PacketGuard::Flush(int fd, std::string& pending) {
    while (!pending.empty()) {
        const ssize_t put = send(fd, pending.data(), pending.size(), MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;  // full, or gone: the reads say which
        pending.erase(0, static_cast<std::size_t>(put));
    }
}

void PacketGuard::CloseNet() {
    if (m_net >= 0) close(m_net);
    m_net = -1;
}

void PacketGuard::CloseRelay() {
    if (m_relay >= 0) close(m_relay);
    m_relay = -1;
}

}  // namespace pelmar
