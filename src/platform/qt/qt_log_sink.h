// Where the channel's diagnostics go on Linux: Qt's message output, each line under its
// topic's name as its category, so on stderr as "pelmar.drives: D: passed over: ..." (or as
// QT_MESSAGE_PATTERN lays it out). Which topics speak is link/'s logging rules' to say.
#pragma once

#include <string>

#include "link/logging_rules.h"

namespace pelmar {

class QtLogSink final : public LogSink {
public:
    void Write(LogTopic topic, const std::string& line) override;
};

// The logging rules as Qt programs take them: QT_LOGGING_RULES, empty when not set.
std::string QtLoggingRules();

}  // namespace pelmar
