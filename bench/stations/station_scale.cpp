// station_scale [N] [SECONDS]: N stations in one process, each the panel's core on the panel
// model against the stand-in's meter model in memory (no window, no disk), each publishing
// once a second through its own MQTT client to one local mosquitto started here, for SECONDS
// (30 by default). A subscriber in the same process takes every state. Prints the states
// published and received, the lost and repeated, the latency from the tick's hand-over to
// the subscriber (p50, p99, max), and the CPU the broker and this process used, as a share
// of one core. The ticks are spread over each second, as stations started at different
// times are.
// With STATION_SCALE_BROKERS=HOST:PORT,HOST:PORT (the nodes of a cluster someone else
// started) no broker is started: station i is given the list turned by i, so the stations
// spread over the nodes, and the subscriber takes the last node. STATION_SCALE_BROKER_PIDS
// names the nodes' processes, for their CPU. STATION_SCALE_STOP_PID and STATION_SCALE_STOP_AT
// (seconds) send that process SIGTERM mid-run, and the run also prints how long after it
// every station had a reading through again.
#include <arpa/inet.h>
#include <fcntl.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/meter_identity_of.h"
#include "memory_drive.h"
#include "meter_model.h"
#include "panel/cpelmar_dlg.h"
#include "panel/sound_player.h"
#include "panel/testing/panel_model.h"
#include "platform/mqtt/mosquitto_transport.h"
#include "publish/broker_url.h"
#include "publish/publisher.h"

namespace {

using namespace pelmar;
using Clock = std::chrono::steady_clock;

// One instance serves every station's meter, so all the meters count from the same zero, the
// moment this clock is made in main.
class SteadySeconds : public metersim::MonotonicClock {
public:
    double Seconds() const override {
        return std::chrono::duration<double>(Clock::now() - m_start).count();
    }

private:
    Clock::time_point m_start = Clock::now();
};

// The file handle is ignored in both directions: whichever file the panel opens, a read gives the
// meter's status and a write goes to the meter as a command. The meter is held by reference and
// has to outlive the drive.
class ModelDrive : public MemoryDrive {
public:
    explicit ModelDrive(metersim::MeterModel& meter) : m_meter(meter) {}
    long ReadBlock(FileHandle, void* block, std::size_t size) override {
        unsigned char record[metersim::kBlockSize];
        m_meter.RenderStatus(record);
        // A smaller request gets the head of the record and a larger one gets one record. The
        // return value says how many bytes of the caller's block were filled.
        const std::size_t n = size < sizeof record ? size : sizeof record;
        std::memcpy(block, record, n);
        return static_cast<long>(n);
    }
    long WriteBlock(FileHandle, const void* block, std::size_t size) override {
        m_meter.HandleBlock(static_cast<const unsigned char*>(block), size);
        return static_cast<long>(size);
    }

private:
    metersim::MeterModel& m_meter;
};

class Silence : public SoundPlayer {
public:
    void PlayWave(const unsigned char*, std::size_t) override {}
};

// One log is shared by the publishers of all stations, hence the atomic count. Lines past the
// fifth are counted but not printed, so a fault that hits every station does not flood stderr.
class QuietLog : public publish::PublishLog {
public:
    void Line(const std::string& line) override {
        ++lines;
        if (lines <= 5) std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::atomic<int> lines{0};
};

// The hand-over time of each state, by serial and sequence number.
struct Ledger {
    // Guards everything below: entries are added as samples are handed over, while the
    // subscriber's network thread fills in the latencies.
    std::mutex mutex;
    std::unordered_map<unsigned, std::vector<Clock::time_point>> sent;
    // Grows in step with `sent` under the same lock, so one index means the same state in both
    // vectors.
    std::unordered_map<unsigned, std::vector<double>> latencyMs;  // by seq - 1; <0 not yet
    long received = 0;
    long repeated = 0;
};

// Stamps the hand-over, then gives the sample to the station's publisher.
class StampingSink : public history::SampleSink {
public:
    StampingSink(unsigned serial, Ledger& ledger, publish::Publisher& publisher)
        : m_serial(serial), m_ledger(ledger), m_publisher(publisher) {}
    // OnMessage looks a state up at index seq - 1, so the nth sample passed through here has to be
    // the one published with seq n. Both entries are made before the publisher sees the sample,
    // otherwise a fast delivery could arrive before its own stamp and be dropped as unknown. The
    // lock is released before the call, so the publisher's work does not hold up the subscriber.
    void OnSample(const history::Sample& sample) override {
        {
            const std::lock_guard<std::mutex> lock(m_ledger.mutex);
            m_ledger.sent[m_serial].push_back(Clock::now());
            m_ledger.latencyMs[m_serial].push_back(-1);
        }
        m_publisher.OnSample(sample);
    }

private:
    unsigned m_serial;
    Ledger& m_ledger;
    publish::Publisher& m_publisher;
};

struct Station {
    Station(int index, const SteadySeconds& clock, const std::vector<publish::BrokerHost>& brokers,
            Ledger& ledger, QuietLog& log)
        : config(Config(index)),
          meter(config, clock),
          drive(meter),
          dialog(window, drive, sound),
          transport(Connection(index, brokers)),
          publisher(
              Options(), [this] { return MeterIdentityOf(dialog); }, transport, log),
          stamping(static_cast<unsigned>(config.serial), ledger, publisher) {
        window.Attach(dialog);
        transport.SetPublisher(publisher);
        dialog.m_stream.Add(stamping);
    }
    static metersim::MeterConfig Config(int index) {
        metersim::MeterConfig c;
        c.serial = 100000 + index;
        c.seed = static_cast<std::uint32_t>(index + 1);
        return c;
    }
    // The list turned by the station's index: each node is some stations' first.
    static MqttConnection Connection(int index, const std::vector<publish::BrokerHost>& brokers) {
        MqttConnection c;
        const std::size_t n = brokers.size();
        for (std::size_t i = 0; i < n; ++i) {
            c.url.brokers.push_back(brokers[(i + static_cast<std::size_t>(index)) % n]);
        }
        c.url.prefix = "bench";
        return c;
    }
    static publish::PublisherOptions Options() {
        publish::PublisherOptions o;
        o.prefix = "bench";
        return o;
    }
    metersim::MeterConfig config;
    metersim::MeterModel meter;
    ModelDrive drive;
    PanelModel window;
    Silence sound;
    CPelmarDlg dialog;
    MosquittoTransport transport;
    publish::Publisher publisher;
    StampingSink stamping;
};

// The port in the address is left at zero, which makes the kernel choose an unused one at bind;
// getsockname then reads back which. The socket is closed so that the broker can listen there.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

bool PortAnswers(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// utime + stime of a process, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself hold spaces or a ')', so the split
    // starts after the last one. Skipping ") " puts the state letter in fields[0], utime in
    // fields[11] and stime in fields[12]. A process that is gone leaves the text empty and the
    // result 0.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        fields.push_back(text.substr(at, space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    // Fields from the state on: utime is the 12th after it, stime the 13th.
    if (fields.size() < 13) return 0;
    const double ticks =
        std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs on the subscriber's network thread. The arrival time is taken first, so that parsing and
// waiting for the lock do not count as latency.
void OnMessage(mosquitto*, void* user, const mosquitto_message* message) {
    const Clock::time_point now = Clock::now();
    Ledger& ledger = *static_cast<Ledger*>(user);
    const std::string topic = message->topic;
    if (topic.size() < 6 || topic.compare(topic.size() - 6, 6, "/state") != 0) return;
    const unsigned serial =
        static_cast<unsigned>(std::strtoul(topic.c_str() + topic.find('/') + 1, nullptr, 10));
    const std::string payload(static_cast<const char*>(message->payload),
                              static_cast<std::size_t>(message->payloadlen));
    const std::size_t at = payload.find("\"seq\":");
    if (at == std::string::npos) return;
    // The searched key is six characters long, so at + 6 is where the number begins.
    const long seq = std::strtol(payload.c_str() + at + 6, nullptr, 10);
    const std::lock_guard<std::mutex> lock(ledger.mutex);
    auto& latencies = ledger.latencyMs[serial];
    auto& sent = ledger.sent[serial];
    // Sequence numbers start at 1. A number with no hand-over on record, or a serial the ledger
    // did not know, whose vector is then empty, is ignored and counts neither as received nor as
    // repeated.
    if (seq < 1 || static_cast<std::size_t>(seq) > sent.size()) return;
    double& slot = latencies[static_cast<std::size_t>(seq - 1)];
    // At QoS 1 the same message may be delivered more than once. A filled slot marks a repeat, and
    // the first arrival's latency is kept.
    if (slot >= 0) {
        ++ledger.repeated;
        return;
    }
    slot = std::chrono::duration<double, std::milli>(now - sent[static_cast<std::size_t>(seq - 1)])
               .count();
    ++ledger.received;
}

// A mosquitto of the run's own on 127.0.0.1:PORT, its configuration written to CONF.
pid_t StartMosquitto(const std::string& conf, int port) {
    {
        std::ofstream out(conf);
        // Started as root the broker would become the "mosquitto" user; it stays who runs this.
        const passwd* self = getpwuid(getuid());
        out << "user " << (self != nullptr ? self->pw_name : "root") << "\n"
            << "listener " << port << " 127.0.0.1\nallow_anonymous true\npersistence false\n"
            << "max_queued_messages 100000\nset_tcp_nodelay true\nlog_type error\nlog_dest none\n";
    }
    const char* broker =
        std::getenv("MOSQUITTO") != nullptr ? std::getenv("MOSQUITTO") : "/usr/sbin/mosquitto";
    const pid_t pid = fork();
    if (pid == 0) {
        // The broker's warnings (run as root, and the like) are not the benchmark's output.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(broker, broker, "-c", conf.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// "12,34": the process ids of a cluster's nodes.
std::vector<pid_t> PidsOf(const char* list) {
    std::vector<pid_t> pids;
    const std::string text = list != nullptr ? list : "";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t comma = text.find(',', at);
        pids.push_back(static_cast<pid_t>(std::atol(text.substr(at, comma - at).c_str())));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return pids;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 100;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    if (n < 1 || seconds < 1) {
        std::fprintf(stderr, "usage: station_scale [N] [SECONDS]\n");
        return 2;
    }
    // Each station holds a socket and two descriptors of its client's own.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    std::vector<publish::BrokerHost> brokers;
    std::vector<pid_t> brokerPids;
    const char* given = std::getenv("STATION_SCALE_BROKERS");
    if (given != nullptr) {
        const publish::BrokerUrlResult url =
            publish::ParseBrokerUrl("mqtt://" + std::string(given) + "/bench");
        if (!url.problem.empty()) {
            std::fprintf(stderr, "station_scale: STATION_SCALE_BROKERS: %s\n", url.problem.c_str());
            return 2;
        }
        brokers = url.url.brokers;
        brokerPids = PidsOf(std::getenv("STATION_SCALE_BROKER_PIDS"));
    }
    const pid_t stopPid = std::getenv("STATION_SCALE_STOP_PID") != nullptr
                              ? static_cast<pid_t>(std::atol(std::getenv("STATION_SCALE_STOP_PID")))
                              : 0;
    const int stopAt = std::getenv("STATION_SCALE_STOP_AT") != nullptr
                           ? std::atoi(std::getenv("STATION_SCALE_STOP_AT"))
                           : seconds / 3;

    char folder[] = "/tmp/station-scale.XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const int port = brokers.empty() ? FreePort() : brokers.back().port;
    const std::string conf = std::string(folder) + "/broker.conf";
    pid_t brokerPid = 0;  // the broker started here, if any
    if (brokers.empty()) {
        brokerPid = StartMosquitto(conf, port);
        for (int i = 0; i < 100 && !PortAnswers(port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        brokers = {publish::BrokerHost{"127.0.0.1", port}};
        brokerPids = {brokerPid};
    }
    // A node stopped mid-run reads as 0 once gone: its last reading stands for it.
    std::vector<double> lastCpu(brokerPids.size(), 0.0);
    auto brokerCpuNow = [&brokerPids, &lastCpu] {
        double sum = 0;
        for (std::size_t i = 0; i < brokerPids.size(); ++i) {
            lastCpu[i] = std::max(lastCpu[i], CpuSeconds(brokerPids[i]));
            sum += lastCpu[i];
        }
        return sum;
    };

    Ledger ledger;
    mosquitto_lib_init();
    mosquitto* sub = mosquitto_new("station-scale-subscriber", true, &ledger);
    mosquitto_message_callback_set(sub, OnMessage);
    mosquitto_int_option(sub, MOSQ_OPT_TCP_NODELAY, 1);
    if (mosquitto_connect(sub, brokers.back().host.c_str(), port, 30) != MOSQ_ERR_SUCCESS) {
        std::fprintf(stderr, "station_scale: no broker on port %d\n", port);
        if (brokerPid != 0) kill(brokerPid, SIGTERM);
        return 1;
    }
    mosquitto_subscribe(sub, nullptr, "bench/+/state", 1);
    mosquitto_loop_start(sub);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    SteadySeconds meterClock;
    QuietLog log;
    std::vector<std::unique_ptr<Station>> stations;
    for (int i = 0; i < n; ++i) {
        stations.push_back(std::make_unique<Station>(i, meterClock, brokers, ledger, log));
        stations.back()->dialog.OnInitDialog();
        stations.back()->window.ClearLog();
    }

    const double brokerCpu0 = brokerCpuNow();
    const double selfCpu0 = CpuSeconds(getpid());
    const Clock::time_point start = Clock::now();
    long ticks = 0;
    Clock::time_point stoppedAt{};
    for (int second = 0; second < seconds; ++second) {
        if (stopPid != 0 && second == stopAt) {
            brokerCpuNow();
            stoppedAt = Clock::now();
            kill(stopPid, SIGTERM);
        }
        for (int i = 0; i < n; ++i) {
            const Clock::time_point due =
                start + std::chrono::microseconds(1000000LL * second + 1000000LL * i / n);
            std::this_thread::sleep_until(due);
            stations[static_cast<std::size_t>(i)]->dialog.OnTimer(1);
            stations[static_cast<std::size_t>(i)]->window.ClearLog();
            ++ticks;
        }
    }
    const double tickWall = std::chrono::duration<double>(Clock::now() - start).count();
    // Time for the last second's states to arrive, and after a lost node for the queues.
    long expected = 0;
    for (int wait = 0; wait < (stopPid != 0 ? 600 : 100); ++wait) {
        {
            const std::lock_guard<std::mutex> lock(ledger.mutex);
            expected = 0;
            for (const auto& [serial, sent] : ledger.sent)
                expected += static_cast<long>(sent.size());
            if (ledger.received >= expected) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double brokerCpu = brokerCpuNow() - brokerCpu0;
    const double selfCpu = CpuSeconds(getpid()) - selfCpu0;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all;
    long received = 0, repeated = 0;
    {
        const std::lock_guard<std::mutex> lock(ledger.mutex);
        // Each station's first state waits for its connection to be made: left out.
        for (const auto& [serial, latencies] : ledger.latencyMs) {
            for (std::size_t i = 1; i < latencies.size(); ++i) {
                if (latencies[i] >= 0) all.push_back(latencies[i]);
            }
        }
        received = ledger.received;
        repeated = ledger.repeated;
    }
    // After a lost node: for each station the first reading taken after the loss that reached
    // the subscriber; the last of those is when every station was through again.
    double backAfter = 0;
    long stationsBack = 0;
    if (stopPid != 0) {
        const std::lock_guard<std::mutex> lock(ledger.mutex);
        for (const auto& [serial, sent] : ledger.sent) {
            const auto& latencies = ledger.latencyMs[serial];
            for (std::size_t i = 0; i < sent.size(); ++i) {
                if (sent[i] < stoppedAt || latencies[i] < 0) continue;
                const double arrived = std::chrono::duration<double>(sent[i] - stoppedAt).count() +
                                       latencies[i] / 1000.0;
                backAfter = std::max(backAfter, arrived);
                ++stationsBack;
                break;
            }
        }
    }
    std::sort(all.begin(), all.end());
    auto at = [&all](double q) {
        return all.empty() ? 0.0
                           : all[static_cast<std::size_t>(q * static_cast<double>(all.size() - 1))];
    };
    std::printf(
        "stations %d, %d s: ticks %ld, states handed over %ld, received %ld, lost %ld, "
        "repeated %ld\n",
        n, seconds, ticks, expected, received, expected - received, repeated);
    std::printf("latency ms (from each station's second state on): p50 %.2f  p99 %.2f  max %.2f\n",
                at(0.5), at(0.99), all.empty() ? 0.0 : all.back());
    std::printf(
        "CPU of one core: broker%s %.1f %%, stations' process %.1f %% (ticks over %.1f s)\n",
        brokerPids.size() > 1 ? "s (every node)" : "", 100.0 * brokerCpu / wall,
        100.0 * selfCpu / wall, tickWall);
    if (stopPid != 0) {
        std::printf(
            "node stopped at %d s: %ld of %d stations had a reading through again, the last "
            "%.1f s after the stop; readings lost %ld\n",
            stopAt, stationsBack, n, backAfter, expected - received);
    }

    for (auto& station : stations) {
        station->dialog.OnNotify(Notification::Clicked, 2);
        station->publisher.Finish(std::chrono::milliseconds(200), std::chrono::milliseconds(200));
        // The client's thread calls the publisher back until it has stopped.
        station->transport.Stop();
    }
    stations.clear();
    mosquitto_loop_stop(sub, true);
    mosquitto_destroy(sub);
    if (brokerPid != 0) {
        kill(brokerPid, SIGTERM);
        waitpid(brokerPid, nullptr, 0);
    }
    std::remove(conf.c_str());
    rmdir(folder);
    return expected - received == 0 ? 0 : 1;
}
