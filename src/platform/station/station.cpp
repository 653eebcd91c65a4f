// The station's parts put together: the Linux drives and sound, the headless window, the
// publisher on libmosquitto.
#include "platform/station/station.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/alsa_sound_player.h"
#include "platform/linux/linux_drive_services.h"
#include "platform/linux/linux_record_files.h"
#include "platform/linux/stop_signal_pipe.h"
#include "platform/mqtt/mosquitto_transport.h"
#include "platform/station/headless_window.h"
#include "publish/broker_url.h"
#include "publish/publisher.h"

namespace pelmar {

namespace {

constexpr std::chrono::seconds kFlushLimit(2);
constexpr std::chrono::seconds kOfflineLimit(1);
// Repeated stop signals within this time are the same request; the exit action and the
// publisher's flush fit in it.
constexpr std::chrono::seconds kStopGrace(5);

class StderrPublishLog : public publish::PublishLog {
public:
    void Line(const std::string& line) override {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
};

// The first line of the file, without its line end; the text never leaves this function but
// to the client library. As ssh does with a key, a file others may open is refused: its
// password is no longer a secret, and the operator should know.
bool ReadPassword(const std::string& path, std::string& password, std::string& problem) {
    const std::string named = "the password file '" + path + "'";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        problem = "cannot read " + named + ": " + std::strerror(errno);
        return false;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { close(fd); }
    } closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        problem = "cannot read " + named + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        problem = named + " is a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = named + " is not a regular file";
        return false;
    }
    if ((info.st_mode & S_IRWXO) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        problem = named + " is open to others (mode " + mode +
                  "): make it readable by its owner only (chmod 600), or its group (chmod 640)";
        return false;
    }
    std::string text;
    char chunk[256];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = "cannot read " + named + ": " + std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
        if (text.find('\n') != std::string::npos) break;
    }
    password = text.substr(0, text.find('\n'));
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return true;
}

}  // namespace

struct Publishing::Parts {
    explicit Parts(MqttConnection connection) : transport(std::move(connection)) {}
    StderrPublishLog log;
    MosquittoTransport transport;
    std::unique_ptr<publish::Publisher> publisher;
};

std::unique_ptr<OptionalSink> Publishing::Make(const PanelOptions& options, std::string& problem) {
    const publish::BrokerUrlResult url = publish::ParseBrokerUrl(options.publish);
    if (!url.problem.empty()) {
        problem = "--publish: " + url.problem;
        return nullptr;
    }
    MqttConnection connection;
    connection.url = url.url;
    connection.caFile = options.ca;
    if (!options.passwordFile.empty()) {
        std::string password;
        if (!ReadPassword(options.passwordFile, password, problem)) return nullptr;
        connection.password = std::move(password);
    } else if (const char* env = std::getenv("PELMAR_MQTT_PASSWORD"); env != nullptr && *env) {
        connection.password = std::string(env);
    }
    if (connection.password && url.url.user.empty()) {
        problem = "a password needs a user name in the URL: mqtt://USER@HOST/PREFIX";
        return nullptr;
    }

    auto parts = std::make_unique<Parts>(std::move(connection));
    publish::PublisherOptions publisherOptions;
    publisherOptions.prefix = url.url.prefix;
    publisherOptions.discovery = options.haDiscovery;
    publisherOptions.version = PELMAR_VERSION;
    // The meter's identity comes with the panel's stream, at the connect.
    parts->publisher = std::make_unique<publish::Publisher>(std::move(publisherOptions),
                                                            parts->transport, parts->log);
    parts->publisher->SetBrokerName(publish::BrokerUrlText(url.url));
    parts->transport.SetPublisher(*parts->publisher);
    return std::unique_ptr<OptionalSink>(new Publishing(std::move(parts)));
}

Publishing::Publishing(std::unique_ptr<Parts> parts) : m_parts(std::move(parts)) {}

Publishing::~Publishing() {
    m_parts->transport.Stop();
}

history::SampleSink& Publishing::Sink() {
    return *m_parts->publisher;
}

void Publishing::Finish() {
    m_parts->publisher->Finish(kFlushLimit, kOfflineLimit);
    m_parts->transport.Stop();
}

int RunHeadless(const PanelOptions& options) {
    // Signals that come while the connect sequence runs are taken when it is done.
    StopSignalPipe stop(kStopGrace);
    LinuxDriveServices drives;
    AlsaSoundPlayer sound;
    HeadlessWindow window(&stop);
    CPelmarApp app(window, window, drives, sound);
    // The record as with the window, without its save dialog; the meter's disk is the folder
    // its drive letter stands for.
    LinuxRecordFiles records([&drives](const std::string& root) {
        return root.empty() ? std::string() : drives.DriveAt(root[0]).folder;
    });
    return RunWithOptions(app, options, records, &Publishing::Make);
}

}  // namespace pelmar
