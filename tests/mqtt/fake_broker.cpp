// A broker that misbehaves on purpose, for the station's tests: one connection at a time on
// 127.0.0.1 and a free port, each told in a line of its log.
//   fake_broker MODE PORT_FILE LOG_FILE
// MODE: "http" answers as a web server and closes; "huge" answers the CONNECT with a packet
// that announces 268,435,455 bytes and sends them as fast as the station takes them;
// "v311" speaks MQTT 3.1.1 only (an MQTT 5 CONNECT is refused as the protocol version),
// acknowledging each publish; "alternate" refuses one connection as not authorised and
// closes the next without an answer, in turn.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs a single-threaded server loop that takes one connection, handles it to its end and closes
// it before accepting the next. main reads the first packet through ReadPacket, lets ReadConnect
// pull out the protocol level and size limit, and picks a reply by mode and, for alternating
// refusals, by the connection's number. Huge and Speak311 hold their connection until the sending
// or the conversation ends, so later clients wait in the listen queue meanwhile. Log writes
// through g_log, which main must open before anything is logged.
FILE* g_log = nullptr;

void Log(const std::string& line) {
    std::fprintf(g_log, "%s\n", line.c_str());
    // The accept loop has no exit of its own, so each line is flushed at once: a reader sees it
    // while the process runs, and a kill does not lose it.
    std::fflush(g_log);
}

// A TCP read may return fewer bytes than asked, hence the loop. End of stream and an error both
// give false, and out may then be partly filled.
bool ReadExactly(int fd, std::uint8_t* out, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, out + got, size - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Adds to sent rather than setting it, also for the part that went out before a failure. Huge
// relies on this to report how far the peer let it get.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, std::uint64_t& sent) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::uint64_t>(n);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool Write(int fd, std::vector<std::uint8_t> bytes) {
    std::uint64_t sent = 0;
    return WriteAll(fd, bytes.data(), bytes.size(), sent);
}

// One packet: its first byte and its body.
bool ReadPacket(int fd, std::uint8_t& type, std::vector<std::uint8_t>& body) {
    if (!ReadExactly(fd, &type, 1)) return false;
    std::uint32_t length = 0;
    std::uint32_t factor = 1;
    // The remaining length comes in up to four bytes, seven bits each, lowest group first; a set
    // top bit means another follows. Bytes 0xC1 0x02 give 65 + 2 * 128 = 321.
    for (int i = 0; i < 4; ++i) {
        std::uint8_t b = 0;
        if (!ReadExactly(fd, &b, 1)) return false;
        length += (b & 0x7fU) * factor;
        factor *= 128;
        if ((b & 0x80) == 0) break;
    }
    // Checked before the resize, so a length field alone cannot make the broker allocate more than
    // 1 MiB.
    if (length > (1U << 20)) return false;
    body.resize(length);
    return length == 0 || ReadExactly(fd, body.data(), length);
}

// The same encoding as the packet length, read from memory: at is left on the first byte after the
// number, and the end of the buffer also ends it.
std::uint32_t VarInt(const std::vector<std::uint8_t>& b, std::size_t& at) {
    std::uint32_t value = 0;
    std::uint32_t factor = 1;
    while (at < b.size()) {
        const std::uint8_t byte = b[at++];
        value += (byte & 0x7fU) * factor;
        factor *= 128;
        if ((byte & 0x80) == 0) break;
    }
    return value;
}

// The CONNECT's protocol level and, under MQTT 5, its Maximum Packet Size (0: none).
void ReadConnect(const std::vector<std::uint8_t>& b, int& level, std::uint32_t& maxPacket) {
    // The level follows the two-byte name length and the four letters "MQTT", so it sits at index
    // 6. A shorter body gives level 0.
    level = b.size() > 6 ? b[6] : 0;
    maxPacket = 0;
    if (level != 5 || b.size() < 10) return;
    std::size_t at = 10;  // name (6), level, flags, keep-alive (2)
    const std::size_t end = at + VarInt(b, at);
    while (at < end && at < b.size()) {
        const std::uint8_t id = b[at++];
        if (id == 0x27 && at + 4 <= b.size()) {
            maxPacket = (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
                        (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
            at += 4;
        } else if (id == 0x11) {
            // Properties carry no general length, so each known identifier must be skipped by its
            // own value size to land on the next one.
            at += 4;
        } else if (id == 0x21 || id == 0x22) {
            at += 2;
        } else if (id == 0x17 || id == 0x19) {
            at += 1;
        } else {
            return;  // nothing the station sends
        }
    }
}

void Huge(int fd) {
    std::uint64_t sent = 0;
    // A CONNACK type byte, then the largest length four bytes can hold: 127 * (1 + 128 + 16384 +
    // 2097152) = 268435455.
    const std::uint8_t header[] = {0x20, 0xff, 0xff, 0xff, 0x7f};
    bool open = WriteAll(fd, header, sizeof header, sent);
    const std::vector<std::uint8_t> chunk(1 << 20, 0);
    std::uint64_t body = 0;
    while (open && body < 268435455U) {
        const std::size_t size =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), 268435455U - body));
        std::uint64_t before = sent;
        open = WriteAll(fd, chunk.data(), size, sent);
        // Counts what went out even when the chunk was cut short. The logged total also includes
        // the five header bytes, so a complete run reports 268435460.
        body += sent - before;
    }
    Log("sent " + std::to_string(sent) + (open ? " bytes, all of it" : " bytes, then closed"));
}

void Speak311(int fd) {
    if (!Write(fd, {0x20, 0x02, 0x00, 0x00})) return;
    std::uint8_t type = 0;
    std::vector<std::uint8_t> body;
    while (ReadPacket(fd, type, body)) {
        if ((type & 0xf0) == 0x30 && body.size() >= 2) {
            // The topic has a two-byte big-endian length before it. With body 00 03 "a/b" 00 07,
            // topicLength is 3 and the packet identifier is at indexes 5 and 6.
            const std::size_t topicLength = (std::size_t{body[0]} << 8) | body[1];
            if (body.size() < 2 + topicLength + 2) return;
            const std::string topic(body.begin() + 2, body.begin() + 2 + topicLength);
            Log("publish " + topic);
            // Bits 1 and 2 of the first byte hold the QoS. QoS 1 gets a PUBACK that must echo the
            // publish's packet identifier for the client to match it.
            if ((type & 0x06) == 0x02) {
                Write(fd, {0x40, 0x02, body[2 + topicLength], body[3 + topicLength]});
            }
        } else if (type == 0xc0) {
            // Answers a PINGREQ with a PINGRESP, so the client's keep-alive does not give up on
            // the connection.
            Write(fd, {0xd0, 0x00});
        } else if (type == 0xe0) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fake_broker http|huge|v311|alternate PORT_FILE LOG_FILE\n");
        return 2;
    }
    const std::string mode = argv[1];
    g_log = std::fopen(argv[3], "a");
    if (g_log == nullptr) return 1;
    signal(SIGPIPE, SIG_IGN);
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero here, so the system picks a free one; getsockname then writes it back
    // into address.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("fake_broker");
        return 1;
    }
    FILE* portFile = std::fopen(argv[2], "w");
    if (portFile == nullptr) return 1;
    // Written after listen has succeeded, so a client that reads this number can connect even
    // before the loop reaches accept4.
    std::fprintf(portFile, "%d\n", ntohs(address.sin_port));
    std::fclose(portFile);
    for (int count = 1;; ++count) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::uint8_t type = 0;
        std::vector<std::uint8_t> body;
        int level = 0;
        std::uint32_t maxPacket = 0;
        if (mode == "http") {
            std::uint8_t some[64];
            [[maybe_unused]] const ssize_t got = read(fd, some, sizeof some);
            const char* answer = "HTTP/1.1 400 Bad Request\r\nconnection: close\r\n\r\n";
            Write(fd, std::vector<std::uint8_t>(answer, answer + std::strlen(answer)));
            Log("connection " + std::to_string(count) + ": answered as a web server");
        } else if (ReadPacket(fd, type, body) && type == 0x10) {
            ReadConnect(body, level, maxPacket);
            Log("connection " + std::to_string(count) + ": CONNECT level " + std::to_string(level) +
                " maximum packet size " + std::to_string(maxPacket));
            if (mode == "huge") {
                Huge(fd);
            } else if (mode == "v311" && level == 5) {
                // The refusal has the 3.1.1 form, without a property length, as a broker that
                // knows no MQTT 5 would send it; code 1 means unacceptable protocol version.
                Write(fd, {0x20, 0x02, 0x00, 0x01});
            } else if (mode == "v311") {
                Speak311(fd);
            } else if (mode == "alternate" && count % 2 == 1) {
                // Odd connections are refused; even ones match no branch and go straight to close.
                // Not authorised is reason 0x87 plus an empty property list in MQTT 5, but return
                // code 5 in 3.1.1.
                Write(fd, level == 5 ? std::vector<std::uint8_t>{0x20, 0x03, 0x00, 0x87, 0x00}
                                     : std::vector<std::uint8_t>{0x20, 0x02, 0x00, 0x05});
            }
        }
        close(fd);
    }
}
