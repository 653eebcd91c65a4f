// The topics' names, the silent log and the drive kinds' names in the diagnostics.
#include "link/link_log.h"

namespace pelmar {

namespace {

// Gives topics and drive kinds their fixed names in the diagnostics, and supplies a log that
// refuses every topic, so its holder can ask Enabled without a null check and builds no text.
class Silent final : public LinkLog {
public:
    bool Enabled(LogTopic) const override { return false; }
    void Say(LogTopic, const std::string&) override {}
};

}  // namespace

const char* TopicName(LogTopic topic) {
    return topic == LogTopic::Drives ? "pelmar.drives" : "pelmar.link";
}

std::string TopicLine(LogTopic topic, const std::string& line) {
    return std::string(TopicName(topic)) + ": " + line;
}

LinkLog& SilentLinkLog() {
    // Built on the first call, so it is ready even for a caller that runs during another file's
    // static initialization.
    static Silent silent;
    return silent;
}

const char* DriveKindName(DriveKind kind) {
    switch (kind) {
        case DriveKind::NoRoot:
            return "no drive";
        case DriveKind::Removable:
            return "removable";
        case DriveKind::Fixed:
            return "fixed";
        case DriveKind::Remote:
            return "network";
        case DriveKind::Optical:
            return "optical";
        case DriveKind::Unknown:
            // Shares the return below with values outside the enumerators.
            break;
    }
    return "unknown";
}

}  // namespace pelmar
