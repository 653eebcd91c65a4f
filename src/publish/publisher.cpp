// The tick only appends to a queue and hands what the window allows to the library, which
// neither blocks nor waits on the network; the library's own thread does the rest.
#include "publish/publisher.h"

#include <algorithm>

#include "publish/one_line.h"

namespace pelmar::publish {

namespace {

// Diagnostics lines kept for the broker while it is away: the last few say enough.
constexpr std::size_t kPendingLines = 16;
// Problems said since the last good connection; more kinds than this at once are unlikely.
constexpr std::size_t kProblemsRemembered = 16;

}  // namespace

// The outbox takes its capacity from m_options, as the parameter has been moved from by then; this
// relies on m_options being declared before m_outbox.
Publisher::Publisher(PublisherOptions options, IdentitySource identity, MqttTransport& transport,
                     PublishLog& log)
    : m_options(std::move(options)),
      m_identitySource(std::move(identity)),
      m_transport(transport),
      m_log(log),
      m_outbox(m_options.capacity) {}

Publisher::Publisher(PublisherOptions options, MqttTransport& transport, PublishLog& log)
    : Publisher(std::move(options), IdentitySource(), transport, log) {}

void Publisher::OnMeter(const MeterIdentity& meter) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_meter = meter;
}

void Publisher::OnSample(const history::Sample& sample) {
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool starting = !m_started;
    if (starting) StartLocked();
    Message state{m_stateTopic, StatePayload(sample, ++m_seq), false};
    if (m_outbox.Push(std::move(state)) && !m_droppingSaid) {
        m_droppingSaid = true;
        SayLocked("the queue holds an hour of readings and is full: the oldest are dropped");
    }
    DrainLocked();
    if (!starting) return;
    // The library's network thread calls back into this publisher, taking its own locks and
    // then ours: its client is made and its thread started with ours released.
    const std::string clientId = "pelmar-" + std::to_string(m_identity.serial);
    const Message will{m_availabilityTopic, kOffline, true};
    lock.unlock();
    m_transport.Start(clientId, will);
}

void Publisher::StartLocked() {
    m_started = true;
    if (m_meter) {
        m_identity = *m_meter;
    } else if (m_identitySource) {
        m_identity = m_identitySource();
    }
    m_stateTopic = StationTopic(m_options.prefix, m_identity.serial, "state");
    m_availabilityTopic = StationTopic(m_options.prefix, m_identity.serial, "availability");
    m_diagnosticsTopic = StationTopic(m_options.prefix, m_identity.serial, "diagnostics");
}

void Publisher::OnConnected(const std::string& broker) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_connected = true;
    if (!broker.empty()) m_brokerName = broker;
    // What the broker retains goes first, so a subscriber that sees a state knows its station.
    m_control.clear();
    m_control.push_back(Message{m_availabilityTopic, kOnline, true});
    m_control.push_back(Message{StationTopic(m_options.prefix, m_identity.serial, "identity"),
                                IdentityPayload(m_identity), true});
    if (m_options.discovery) {
        // The configurations never change during a run: each entity's unit is its own.
        for (Message& config : DiscoveryMessages(m_options.prefix, m_identity, m_options.version)) {
            m_control.push_back(std::move(config));
        }
    }
    for (std::string& line : m_pendingLines) {
        m_control.push_back(Message{m_diagnosticsTopic, std::move(line), false});
    }
    m_pendingLines.clear();

    if (!m_problemsSaid.empty() || m_everConnected) {
        SayLocked("publishing to " + m_brokerName + (m_everConnected ? " again" : ""));
    }
    m_everConnected = true;
    m_problemsSaid.clear();
    const std::uint64_t dropped = m_outbox.Dropped() - m_droppedAtLastConnect;
    if (dropped > 0) {
        SayLocked(std::to_string(dropped) + " readings were dropped while the broker was away (" +
                  std::to_string(m_outbox.Dropped()) + " since the start)");
    }
    m_droppedAtLastConnect = m_outbox.Dropped();
    m_droppingSaid = false;
    DrainLocked();
}

void Publisher::OnConnectionLost() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_connected = false;
    m_progress.notify_all();
}

void Publisher::OnDelivered(int id) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto message = m_inFlight.find(id);
    if (message != m_inFlight.end()) {
        m_refusedSaid.erase(message->second);
        m_inFlight.erase(message);
    }
    DrainLocked();
    m_progress.notify_all();
}

void Publisher::OnRefused(int id, const std::string& reason) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto message = m_inFlight.find(id);
    if (message != m_inFlight.end()) {
        const std::string topic = message->second;
        m_inFlight.erase(message);
        std::string line =
            m_brokerName + " refused to take " + OneLine(topic) + ": " + OneLine(reason);
        auto said = m_refusedSaid.find(topic);
        if (said == m_refusedSaid.end() || said->second != line) {
            m_refusedSaid[topic] = line;
            SayLocked(line);
        }
    }
    DrainLocked();
    m_progress.notify_all();
}

void Publisher::OnProblem(const std::string& problem) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Two failures that take turns (a name that resolves now and then, a broker that
    // refuses, then drops) are each said once, not at every try.
    std::string line = OneLine(problem);
    if (std::find(m_problemsSaid.begin(), m_problemsSaid.end(), line) != m_problemsSaid.end()) {
        return;
    }
    if (m_problemsSaid.size() >= kProblemsRemembered) m_problemsSaid.pop_front();
    m_problemsSaid.push_back(line);
    SayLocked(line + "; trying again");
}

// Call with m_mutex held. While connected the line is only queued, and goes out with the next
// DrainLocked; otherwise it waits for OnConnected, the oldest giving way beyond kPendingLines.
void Publisher::SayLocked(const std::string& line) {
    m_log.Line("pelmar: mqtt: " + line);
    if (m_connected) {
        m_control.push_back(Message{m_diagnosticsTopic, line, false});
        return;
    }
    if (m_pendingLines.size() >= kPendingLines) m_pendingLines.pop_front();
    m_pendingLines.push_back(line);
}

void Publisher::DrainLocked() {
    while (m_connected && m_inFlight.size() < m_options.maxInFlight) {
        const bool control = !m_control.empty();
        if (!control && m_outbox.Empty()) return;
        const Message& next = control ? m_control.front() : m_outbox.Front();
        int id = 0;
        if (!m_transport.Publish(next, id)) return;  // kept, sent after the next connect
        m_inFlight[id] = next.topic;
        if (control) {
            m_control.pop_front();
        } else {
            m_outbox.PopFront();
        }
    }
}

bool Publisher::Finish(std::chrono::milliseconds flushLimit,
                       std::chrono::milliseconds offlineLimit) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_started) return true;
    const bool flushed = m_progress.wait_for(lock, flushLimit, [this] { return FlushedLocked(); });
    if (!m_connected) return false;
    // A clean disconnect keeps the broker from sending the will, so "offline" is said here.
    int id = 0;
    if (!m_transport.Publish(Message{m_availabilityTopic, kOffline, true}, id)) return false;
    m_inFlight[id] = m_availabilityTopic;
    const bool offline = m_progress.wait_for(
        lock, offlineLimit, [this, id] { return m_inFlight.count(id) == 0 || !m_connected; });
    return flushed && offline && m_inFlight.count(id) == 0;
}

bool Publisher::Started() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

std::uint64_t Publisher::Dropped() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_outbox.Dropped();
}

std::size_t Publisher::Waiting() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_control.size() + m_outbox.Size() + m_inFlight.size();
}

}  // namespace pelmar::publish
