// Where the channel's diagnostics go on Windows: each line as "pelmar.drives: ..." to
// OutputDebugString (a debugger or DebugView shows it) and to stderr when the program has
// one. Which topics speak is link/'s logging rules' to say.
#pragma once

#include <string>

#include "link/logging_rules.h"

namespace pelmar {

class Win32LogSink final : public LogSink {
public:
    void Write(LogTopic topic, const std::string& line) override;
};

// The same QT_LOGGING_RULES as on Linux, or PELMAR_LOGGING_RULES, which wins where both are
// set: Wine keeps QT_* variables from Windows programs. Empty when neither is set.
std::string Win32LoggingRules();

}  // namespace pelmar
