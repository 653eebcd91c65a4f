// libmosquitto's own loop thread ends for good after a TLS or a name-resolution failure, and a
// station must keep trying: so the thread here is ours, and every failure backs off and retries.
#include "platform/mqtt/mosquitto_transport.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/mqtt/packet_guard.h"

namespace pelmar {

namespace {

// The library is initialised once per process, however many stations it holds.
struct LibraryInit {
    LibraryInit() { mosquitto_lib_init(); }
    ~LibraryInit() { mosquitto_lib_cleanup(); }
};

void EnsureLibrary() {
    static const LibraryInit init;
}

constexpr std::chrono::seconds kStopLimit(1);
// The longest wait for the network: the keep-alive is looked after between waits.
constexpr int kLoopMs = 1000;
constexpr const char* kSystemCaPath = "/etc/ssl/certs";

// The library's texts end with a full stop; ours go on after them.
std::string Sentence(const char* text) {
    std::string out = text != nullptr ? text : "";
    while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    return out;
}

// The reason string an MQTT 5 acknowledgement may carry; empty when it has none.
std::string ReasonStringOf(const mosquitto_property* properties) {
    char* said = nullptr;
    if (mosquitto_property_read_string(properties, MQTT_PROP_REASON_STRING, &said, false) ==
        nullptr) {
        return {};
    }
    std::string text = said != nullptr ? said : "";
    std::free(said);
    return text;
}

MosquittoTransport& Self(void* user) {
    return *static_cast<MosquittoTransport*>(user);
}

}  // namespace

MosquittoTransport::MosquittoTransport(MqttConnection connection)
    : m_connection(std::move(connection)), m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    EnsureLibrary();
}

MosquittoTransport::~MosquittoTransport() {
    Stop();
    // A thread left running at the end of the process keeps its client and descriptor.
    if (m_abandoned) return;
    if (m_mosq != nullptr) mosquitto_destroy(m_mosq);
    if (m_wakeFd >= 0) close(m_wakeFd);
}

void MosquittoTransport::Start(const std::string& clientId, const publish::Message& will) {
    // No clean session: the broker keeps what a subscriber with a session of its own has not
    // yet taken, and the station's messages in flight, across a reconnect.
    m_mosq = mosquitto_new(clientId.c_str(), false, this);
    if (m_mosq == nullptr) {
        if (m_publisher != nullptr) m_publisher->OnProblem("the MQTT client could not be made");
        return;
    }
    mosquitto_threaded_set(m_mosq, true);
    // MQTT 5 first: its acknowledgement says when the broker refuses a message, which 3.1.1's
    // does not; a broker that knows only 3.1.1 says so, and the next try speaks that.
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    // One small message a second: Nagle's wait for more would only delay each one.
    mosquitto_int_option(m_mosq, MOSQ_OPT_TCP_NODELAY, 1);
    const publish::BrokerUrl& url = m_connection.url;
    if (!url.user.empty() || m_connection.password) {
        mosquitto_username_pw_set(m_mosq, url.user.empty() ? nullptr : url.user.c_str(),
                                  m_connection.password ? m_connection.password->c_str() : nullptr);
    }
    if (url.tls) {
        // The system's store as Debian keeps it; MOSQ_OPT_TLS_USE_OS_CERTS would do the same
        // but is refused by the library on every reconnect after the first.
        const char* caFile = m_connection.caFile.empty() ? nullptr : m_connection.caFile.c_str();
        mosquitto_tls_set(m_mosq, caFile, caFile == nullptr ? kSystemCaPath : nullptr, nullptr,
                          nullptr, nullptr);
    }
    mosquitto_will_set(m_mosq, will.topic.c_str(), static_cast<int>(will.payload.size()),
                       will.payload.data(), 1, will.retain);
    mosquitto_connect_v5_callback_set(
        m_mosq, [](mosquitto*, void* user, int code, int, const mosquitto_property*) {
            Self(user).OnConnack(code);
        });
    mosquitto_disconnect_callback_set(
        m_mosq, [](mosquitto*, void* user, int code) { Self(user).OnDisconnect(code); });
    mosquitto_publish_v5_callback_set(m_mosq, [](mosquitto*, void* user, int id, int reason,
                                                 const mosquitto_property* properties) {
        Self(user).OnDelivered(id, reason, ReasonStringOf(properties));
    });
    mosquitto_log_callback_set(m_mosq, [](mosquitto*, void* user, int level, const char* text) {
        if (level == MOSQ_LOG_ERR) Self(user).OnLibraryError(text);
    });
    m_thread = std::thread([this] { Run(); });
}

bool MosquittoTransport::Publish(const publish::Message& message, int& id) {
    if (m_mosq == nullptr) return false;
    const int rc = mosquitto_publish(m_mosq, &id, message.topic.c_str(),
                                     static_cast<int>(message.payload.size()),
                                     message.payload.data(), 1, message.retain);
    return rc == MOSQ_ERR_SUCCESS;
}

int MosquittoTransport::Connect(const publish::BrokerHost& broker) {
    // An MQTT 5 broker sends nothing larger; the library keeps these for its reconnects, and
    // refuses them in 3.1.1.
    mosquitto_property* properties = nullptr;
    if (m_protocol == MQTT_PROTOCOL_V5) {
        mosquitto_property_add_int32(&properties, MQTT_PROP_MAXIMUM_PACKET_SIZE,
                                     static_cast<std::uint32_t>(kIncomingPacketMax));
        // Without it an MQTT 5 session ends with its connection: the session kept as 3.1.1
        // keeps one without a clean session.
        mosquitto_property_add_int32(&properties, MQTT_PROP_SESSION_EXPIRY_INTERVAL, 0xffffffffU);
    }
    const int rc = mosquitto_connect_bind_v5(m_mosq, broker.host.c_str(), broker.port,
                                             m_connection.keepAliveSeconds, nullptr, properties);
    mosquitto_property_free_all(&properties);
    return rc;
}

void MosquittoTransport::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t put = write(m_wakeFd, &one, sizeof one);
}

bool MosquittoTransport::SessionUp() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessionUp;
}

bool MosquittoTransport::Stopping() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopping;
}

void MosquittoTransport::Run() {
    struct Finished {
        MosquittoTransport& self;
        ~Finished() {
            const std::lock_guard<std::mutex> lock(self.m_mutex);
            self.m_finished = true;
            self.m_wake.notify_all();
        }
    } finished{*this};
    const publish::BrokerUrl& url = m_connection.url;
    const std::size_t brokers = url.brokers.size();
    if (brokers == 0) return;
    int backOff = m_connection.backOffFirstSeconds;
    // Brokers of the list tried since the last session that worked, its own included: the
    // back-off comes only when every one has been tried.
    std::size_t tried = 0;
    m_current = 0;
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) return;
            m_lastError.clear();
            m_sessionUp = false;
        }
        m_errno = 0;
        m_refusedPacket = 0;
        m_connackRefused = false;
        errno = 0;
        // Blocking here is the network thread's own business: name, TCP and TLS handshake.
        // A connect to another node of the list keeps the client's messages in flight, sent
        // again there in their order, and its last will.
        const int rc = Connect(url.brokers[m_current]);
        KeepErrno(rc);
        const int failure = rc == MOSQ_ERR_SUCCESS ? Serve() : rc;
        // RabbitMQ 3.10 closes an MQTT 5 CONNECT without any CONNACK: where no broker has
        // answered one yet, a connection that took the CONNECT and ended unanswered is asked
        // again at once in 3.1.1, which every broker speaks; a failure then is said.
        if (rc == MOSQ_ERR_SUCCESS && !m_connackSeen && !Stopping() &&
            m_protocol == MQTT_PROTOCOL_V5 && m_refusedPacket == 0) {
            m_fallBack = true;
        }
        // The TLS handshake fails in the connect or in the first turns of the loop, and the
        // library calls back for neither; a refused CONNACK has been said by OnConnack (the
        // library ends an MQTT 5 refusal as a protocol error, which is no second problem).
        if (!SessionUp() && !Stopping() && !m_fallBack && !m_connackRefused &&
            failure != MOSQ_ERR_SUCCESS && failure != MOSQ_ERR_CONN_REFUSED &&
            m_publisher != nullptr) {
            m_publisher->OnProblem("cannot reach " + CurrentBroker() + ": " + Describe(failure));
        }
        bool hadSession = false;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) return;
            hadSession = m_sessionUp;
        }
        if (m_fallBack) {
            // Not a failure: the broker speaks 3.1.1 only, and is asked again in it at once.
            m_fallBack = false;
            m_protocol = MQTT_PROTOCOL_V311;
            mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
            continue;
        }
        // After a session that worked, the next broker is tried at once and the first retry of
        // the same one comes soon; refusals back off further.
        if (hadSession) {
            tried = 1;
            backOff = m_connection.backOffFirstSeconds;
        } else {
            ++tried;
        }
        m_current = (m_current + 1) % brokers;
        if (tried < brokers) continue;
        if (!WaitBackOff(backOff)) return;
        backOff = std::min(backOff * 2, m_connection.backOffMaxSeconds);
        tried = 0;
    }
}

std::string MosquittoTransport::CurrentBroker() const {
    return publish::BrokerUrlText(m_connection.url, m_current);
}

// The library's own loop waits in select(), which cannot take a descriptor past FD_SETSIZE
// (a process with hundreds of stations has them); poll() can. A publish from the tick writes
// to the wake descriptor, so it goes out at once.
int MosquittoTransport::Serve() {
    bool disconnecting = false;
    // Over TLS the library reads through OpenSSL and the broker is one whose certificate
    // verified; a plain connection is relayed through the framer.
    PacketGuard guard(kIncomingPacketMax);
    if (!m_connection.url.tls) guard.Install(mosquitto_socket(m_mosq));
    for (;;) {
        const int socket = mosquitto_socket(m_mosq);
        if (socket < 0) return MOSQ_ERR_NO_CONN;
        pollfd fds[4] = {{socket, POLLIN, 0}, {m_wakeFd, POLLIN, 0}, {-1, 0, 0}, {-1, 0, 0}};
        if (mosquitto_want_write(m_mosq)) fds[0].events |= POLLOUT;
        guard.Want(fds[2], fds[3]);
        if (poll(fds, 4, kLoopMs) < 0 && errno != EINTR) return KeepErrno(MOSQ_ERR_ERRNO);
        if ((fds[1].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = read(m_wakeFd, &count, sizeof count);
        }
        if (guard.Active()) {
            guard.Pump(fds[2].revents, fds[3].revents);
            if (guard.Refused() != 0 && m_refusedPacket == 0) m_refusedPacket = guard.Refused();
            // A guard that has closed leaves the library the end of its connection to read.
            if (!guard.Active()) fds[0].revents |= POLLIN;
        }
        int rc = MOSQ_ERR_SUCCESS;
        // The library leaves errno as it was when the other end closes inside a packet.
        errno = 0;
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            rc = mosquitto_loop_read(m_mosq, 1);
        }
        // The library sends again what was in flight only after its connect callback has
        // returned; the publisher hears of the connection here, after that, so that nothing
        // newer overtakes those messages.
        if (rc == MOSQ_ERR_SUCCESS && m_connackPending) {
            m_connackPending = false;
            if (m_publisher != nullptr) m_publisher->OnConnected(CurrentBroker());
        }
        if (rc == MOSQ_ERR_SUCCESS && mosquitto_socket(m_mosq) >= 0 &&
            ((fds[0].revents & POLLOUT) != 0 || mosquitto_want_write(m_mosq))) {
            rc = mosquitto_loop_write(m_mosq, 1);
        }
        if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_loop_misc(m_mosq);
        if (rc != MOSQ_ERR_SUCCESS) return KeepErrno(rc);
        // A stop that came during the connect found no connection to end.
        if (!disconnecting && Stopping()) {
            disconnecting = true;
            mosquitto_disconnect(m_mosq);
        }
    }
}

int MosquittoTransport::KeepErrno(int code) {
    // The first failure of a connection's life is its reason: the disconnect callback runs
    // inside the library's read, before the read returns to Serve, and what runs after may
    // reset errno.
    if (code == MOSQ_ERR_ERRNO && m_errno == 0) m_errno = errno;
    return code;
}

std::string MosquittoTransport::Describe(int code) {
    // The system's reason as it was when the call failed; whatever ran since may have reset it.
    std::string text;
    if (m_refusedPacket != 0) {
        text = "it sent a packet of " + std::to_string(m_refusedPacket) + " bytes, more than the " +
               std::to_string(kIncomingPacketMax) + " a station takes";
    } else if (code != MOSQ_ERR_ERRNO) {
        text = Sentence(mosquitto_strerror(code));
    } else if (m_errno != 0) {
        text = Sentence(std::strerror(m_errno));
    } else {
        // The library's read ends so when the other end closes in the middle of a packet.
        text = "the connection was closed by the other end";
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_lastError.empty()) text += " (" + m_lastError + ")";
    return text;
}

bool MosquittoTransport::WaitBackOff(int seconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_stopping; });
    return !m_stopping;
}

void MosquittoTransport::OnConnack(int code) {
    m_connackSeen = true;
    if (code == 0) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_sessionUp = true;
        }
        m_connackPending = true;
        return;
    }
    if (m_protocol == MQTT_PROTOCOL_V5 && (code == MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION ||
                                           code == CONNACK_REFUSED_PROTOCOL_VERSION)) {
        m_fallBack = true;
        return;
    }
    m_connackRefused = true;
    if (m_publisher != nullptr) {
        const char* reason = m_protocol == MQTT_PROTOCOL_V5 ? mosquitto_reason_string(code)
                                                            : mosquitto_connack_string(code);
        m_publisher->OnProblem(CurrentBroker() + " refused the connection: " + Sentence(reason));
    }
}

void MosquittoTransport::OnDisconnect(int code) {
    KeepErrno(code);
    m_connackPending = false;
    bool wasUp = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        wasUp = m_sessionUp;
    }
    if (m_publisher == nullptr) return;
    m_publisher->OnConnectionLost();
    if (wasUp && code != MOSQ_ERR_SUCCESS) {
        m_publisher->OnProblem("lost the connection to " + CurrentBroker() + ": " + Describe(code));
    } else if (!wasUp && code != MOSQ_ERR_SUCCESS && code != MOSQ_ERR_CONN_REFUSED &&
               !m_connackRefused && !m_fallBack) {
        m_publisher->OnProblem("cannot reach " + CurrentBroker() + ": " + Describe(code));
    }
}

void MosquittoTransport::OnDelivered(int id, int reason, const std::string& said) {
    if (m_publisher == nullptr) return;
    // MQTT 5's acknowledgement carries the broker's verdict; 3.1.1's is always success.
    if (reason < 0x80) {
        m_publisher->OnDelivered(id);
        return;
    }
    std::string text = Sentence(mosquitto_reason_string(reason));
    if (!said.empty()) text += " (" + said + ")";
    m_publisher->OnRefused(id, text);
}

void MosquittoTransport::OnLibraryError(const char* text) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_lastError = text;
}

void MosquittoTransport::Stop() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) return;
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_mosq != nullptr) mosquitto_disconnect(m_mosq);
    Wake();
    if (!m_thread.joinable()) return;
    // A connect to an address that never answers can block for minutes; the program is
    // ending, so the thread is left to the end of the process, with the client it uses.
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_wake.wait_for(lock, kStopLimit, [this] { return m_finished; })) {
        lock.unlock();
        m_thread.join();
    } else {
        m_thread.detach();
        m_abandoned = true;
    }
}

}  // namespace pelmar
