// The publisher's MQTT client on Debian's libmosquitto: one network thread of its own, QoS 1,
// a persistent session, reconnection with back-off whatever the failure was.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "publish/broker_url.h"
#include "publish/publisher.h"

struct mosquitto;

namespace pelmar {

// The largest packet the station takes from a broker. It subscribes to nothing, so what comes
// is acknowledgements, pings and a refusal's reason: a few hundred bytes.
constexpr std::size_t kIncomingPacketMax = 64 * 1024;

struct MqttConnection {
    publish::BrokerUrl url;
    std::optional<std::string> password;  // never logged, never on the command line
    std::string caFile;                   // empty: the system's CA store, for mqtts://
    int keepAliveSeconds = 15;
    int backOffFirstSeconds = 1;
    int backOffMaxSeconds = 30;
};

class MosquittoTransport : public publish::MqttTransport {
public:
    explicit MosquittoTransport(MqttConnection connection);
    ~MosquittoTransport() override;
    MosquittoTransport(const MosquittoTransport&) = delete;
    MosquittoTransport& operator=(const MosquittoTransport&) = delete;

    // The publisher the network thread reports to; set before the first sample.
    void SetPublisher(publish::Publisher& publisher) { m_publisher = &publisher; }

    void Start(const std::string& clientId, const publish::Message& will) override;
    bool Publish(const publish::Message& message, int& id) override;

    // Disconnects cleanly (the broker then sends no will) and ends the network thread.
    void Stop();

    // Called by the library's callbacks, on the network thread.
    void OnConnack(int code);
    void OnDisconnect(int code);
    // `reason`: MQTT 5's reason code (0 under 3.1.1), `said` the broker's reason string.
    void OnDelivered(int id, int reason, const std::string& said);
    void OnLibraryError(const char* text);

private:
    void Run();
    // A connect to one broker of the list, with the session's MQTT 5 properties.
    int Connect(const publish::BrokerHost& broker);
    int Serve();  // one connection's life; the library's reason it ended
    void Wake();
    bool WaitBackOff(int seconds);  // false when stopping
    bool Stopping();
    bool SessionUp();
    int KeepErrno(int code);  // notes errno when `code` says the system failed; returns `code`
    std::string Describe(int code);
    std::string CurrentBroker() const;  // the broker of the list being tried, for messages

    MqttConnection m_connection;
    publish::Publisher* m_publisher = nullptr;
    mosquitto* m_mosq = nullptr;
    int m_wakeFd;  // an eventfd: the tick's publishes wake the network thread
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_finished = false;
    bool m_abandoned = false;   // the thread outlived Stop and was left to the process's end   //
                                // the network thread has returned
    bool m_sessionUp = false;   // CONNACK accepted since the last connect
    std::size_t m_current = 0;  // the broker of the list tried; the network thread's own
    bool m_connackPending = false;  // accepted, not yet told the publisher; the same
    std::string m_lastError;        // the library's last error line, for TLS failures
    int m_protocol = 5;             // MQTT 5 until the broker says it speaks 3.1.1 only
    bool m_fallBack = false;
    bool m_connackSeen = false;         // any CONNACK this try, accepted or refused
    bool m_connackRefused = false;      // this try's CONNACK refused, and said so   // the broker
                                        // refused MQTT 5: the next try is at once, in 3.1.1
    std::uint64_t m_refusedPacket = 0;  // the size of a packet the guard refused, this try
    int m_errno = 0;                    // the network thread's errno at its last failed system call
};

}  // namespace pelmar
