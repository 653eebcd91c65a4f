// What the channel says about its scan and its transfers, for an operator who wants to know
// why no meter was found or why the link failed. Nobody listens unless a platform attaches
// a log; the channel builds no text for a topic that is not listened to.
#pragma once

#include <string>

#include "link/drive_services.h"

namespace pelmar {

enum class LogTopic {
    Drives,  // the drive letters, and why each drive was passed over or taken
    Link,    // failed transfers: which file, and the system's reason
};

class LinkLog {
public:
    virtual ~LinkLog() = default;
    virtual bool Enabled(LogTopic topic) const = 0;
    // One line, UTF-8, without a line end.
    virtual void Say(LogTopic topic, const std::string& line) = 0;
};

// The name a topic is told under and turned on by: "pelmar.drives", "pelmar.link".
const char* TopicName(LogTopic topic);

// "pelmar.drives: D: passed over: ...", a line as it is told where nothing else names the
// topic before it.
std::string TopicLine(LogTopic topic, const std::string& line);

// The log every channel starts with: listens to nothing.
LinkLog& SilentLinkLog();

// "removable", "fixed", "network", "optical", "unknown", "no drive".
const char* DriveKindName(DriveKind kind);

}  // namespace pelmar
