// The station's publisher: a sink of the sample stream that turns each good poll into a state
// message and hands it, through a bounded queue, to the MQTT library's own network thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "history/sample.h"
#include "publish/outbox.h"
#include "publish/payloads.h"

namespace pelmar::publish {

// The MQTT client as the publisher needs it; the platform's library implements it and calls
// back the publisher's network-side members from its own thread.
class MqttTransport {
public:
    virtual ~MqttTransport() = default;
    // Starts the network thread: connect as `clientId` (the broker keeps the session under
    // it) with `will` as the last will, and reconnect with back-off.
    virtual void Start(const std::string& clientId, const Message& will) = 0;
    // Hands a message to the network thread at QoS 1, without waiting on the network. False
    // when the library takes nothing now (no connection); `id` names it in OnDelivered.
    virtual bool Publish(const Message& message, int& id) = 0;
};

// Where the publisher's diagnostics lines go on this machine (stderr on Linux).
class PublishLog {
public:
    virtual ~PublishLog() = default;
    virtual void Line(const std::string& line) = 0;
};

struct PublisherOptions {
    std::string prefix;
    bool discovery = false;  // Home Assistant's retained configurations
    std::string version;     // pelmar's, named in the configurations' origin
    std::size_t capacity = kOutboxHour;
    // Messages handed to the library and not yet acknowledged; the library keeps these
    // across a reconnect and sends them again.
    std::size_t maxInFlight = 32;
};

class Publisher : public history::SampleSink {
public:
    using IdentitySource = std::function<StationIdentity()>;

    // The identity is the stream's (OnMeter); without one by the first sample, `identity` is
    // asked then, once.
    Publisher(PublisherOptions options, IdentitySource identity, MqttTransport& transport,
              PublishLog& log);
    Publisher(PublisherOptions options, MqttTransport& transport, PublishLog& log);

    // The tick's thread: the meter, told at its connect; then one state message per good
    // poll, the first of which starts the transport.
    void OnMeter(const MeterIdentity& meter) override;
    void OnSample(const history::Sample& sample) override;

    // The network thread. `broker` names the broker of a list that took the connection, for
    // the messages; empty keeps the name the publisher was given.
    void OnConnected(const std::string& broker = {});
    void OnConnectionLost();
    void OnDelivered(int id);
    // The broker answered the message `id` with a refusal (MQTT 5: not authorised, topic
    // not valid, quota...): it is not sent again, and each refusal is said once, with the
    // broker's reason, until a message of that topic is taken.
    void OnRefused(int id, const std::string& reason);
    // A failed connection, a refused password, a broken TLS handshake: each said once, on
    // one line, until a connection succeeds; the transport tries again with back-off.
    void OnProblem(const std::string& problem);

    // At exit: waits at most `flushLimit` for the queue to reach the broker, then publishes
    // "offline" and waits at most `offlineLimit` for the broker to take it. True when nothing
    // was left behind.
    bool Finish(std::chrono::milliseconds flushLimit, std::chrono::milliseconds offlineLimit);

    bool Started() const;
    std::uint64_t Dropped() const;
    std::size_t Waiting() const;  // queued or in flight

    // The broker URL as messages name it; set by whoever built the transport.
    void SetBrokerName(std::string name) { m_brokerName = std::move(name); }

private:
    void StartLocked();
    void DrainLocked();
    void SayLocked(const std::string& line);
    bool FlushedLocked() const {
        return m_control.empty() && m_outbox.Empty() && m_inFlight.empty();
    }

    PublisherOptions m_options;
    IdentitySource m_identitySource;
    MqttTransport& m_transport;
    PublishLog& m_log;
    std::string m_brokerName;

    mutable std::mutex m_mutex;
    std::condition_variable m_progress;
    bool m_started = false;
    bool m_connected = false;
    bool m_everConnected = false;
    std::optional<MeterIdentity> m_meter;
    StationIdentity m_identity;
    std::string m_stateTopic;
    std::string m_availabilityTopic;
    std::string m_diagnosticsTopic;
    std::uint64_t m_seq = 0;
    Outbox m_outbox;
    std::deque<Message> m_control;           // availability, identity, discovery, diagnostics
    std::deque<std::string> m_pendingLines;  // diagnostics said while the broker was away
    std::map<int, std::string> m_inFlight;   // id to topic
    std::map<std::string, std::string> m_refusedSaid;  // topic to the refusal said
    std::deque<std::string> m_problemsSaid;            // since the last good connection
    std::uint64_t m_droppedAtLastConnect = 0;
    bool m_droppingSaid = false;
};

}  // namespace pelmar::publish
