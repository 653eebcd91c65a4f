// Which diagnostics topics are turned on, read from logging rules in Qt's format, and the log
// that tells those topics' lines to wherever a platform sends them.
#pragma once

#include <string>

#include "link/link_log.h"

namespace pelmar {

// Whether `rules` turn on `category` at the info level. The rules are "category=true|false"
// lines or ";"-separated; a "*" as the first or the last character of a category matches
// any beginning or ending; a later rule overrides an earlier one; a ".info" or ".debug"
// level suffix counts, ".warning" and ".critical" do not. Off when no rule names it.
bool RulesEnable(const std::string& rules, const std::string& category);

// Where a platform sends the lines of the topics turned on.
class LogSink {
public:
    virtual ~LogSink() = default;
    // One line, UTF-8, without the topic's name or a line end.
    virtual void Write(LogTopic topic, const std::string& line) = 0;
};

// The log a platform attaches: each topic `rules` turn on is told to `sink`, the others
// are not listened to.
class RulesLinkLog final : public LinkLog {
public:
    // Reads the rules once.
    RulesLinkLog(const std::string& rules, LogSink& sink);
    bool Enabled(LogTopic topic) const override;
    void Say(LogTopic topic, const std::string& line) override;

private:
    LogSink& m_sink;
    bool m_drives = false;
    bool m_link = false;
};

}  // namespace pelmar
