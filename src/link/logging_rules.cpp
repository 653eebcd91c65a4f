// The rules as Qt reads them from QT_LOGGING_RULES, so one setting works on every platform.
#include "link/logging_rules.h"

namespace pelmar {

namespace {

// Decides from one rules text which log topics are told. RulesEnable cuts the text into rules,
// strips a level suffix and has Matches compare the rest with the topic's name. RulesLinkLog does
// this once per topic in its constructor, so Enabled only looks up a stored answer.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// "pelmar.*" matches "pelmar.link", "*.link" and "*link*" too; otherwise the names must be
// equal.
bool Matches(std::string pattern, const std::string& category) {
    const bool anyBeginning = !pattern.empty() && pattern.front() == '*';
    // A lone "*" becomes empty here and then matches every category, since each text ends with the
    // empty one.
    if (anyBeginning) pattern.erase(0, 1);
    const bool anyEnding = !pattern.empty() && pattern.back() == '*';
    if (anyEnding) pattern.pop_back();
    if (anyBeginning && anyEnding) return category.find(pattern) != std::string::npos;
    if (anyBeginning) return EndsWith(category, pattern);
    if (anyEnding) return category.compare(0, pattern.size(), pattern) == 0;
    return pattern == category;
}

}  // namespace

bool RulesEnable(const std::string& rules, const std::string& category) {
    bool enabled = false;
    std::size_t start = 0;
    // At start == size the substring is empty and gets skipped for want of "="; end + 1 then
    // passes the size and ends the loop.
    while (start <= rules.size()) {
        std::size_t end = rules.find_first_of(";\n", start);
        if (end == std::string::npos) end = rules.size();
        const std::string rule = Trimmed(rules.substr(start, end - start));
        start = end + 1;
        const std::size_t equals = rule.find('=');
        if (equals == std::string::npos) continue;
        std::string pattern = Trimmed(rule.substr(0, equals));
        const std::string value = Trimmed(rule.substr(equals + 1));
        if (value != "true" && value != "false") continue;
        // A level suffix: info and debug lines are what these topics carry.
        for (const char* level : {".info", ".debug", ".warning", ".critical"}) {
            const std::string suffix = level;
            // "pelmar.link.debug" becomes "pelmar.link". A warning or critical rule is emptied
            // instead, so "pelmar.*.warning=false" switches nothing off.
            if (pattern.size() > suffix.size() && EndsWith(pattern, suffix)) {
                if (suffix == ".warning" || suffix == ".critical") {
                    pattern.clear();
                } else {
                    pattern.resize(pattern.size() - suffix.size());
                }
                break;
            }
        }
        // The last matching rule wins: "pelmar.*=true;pelmar.link=false" leaves the drives topic
        // on and the link topic off.
        if (!pattern.empty() && Matches(pattern, category)) enabled = value == "true";
    }
    return enabled;
}

RulesLinkLog::RulesLinkLog(const std::string& rules, LogSink& sink)
    : m_sink(sink),
      m_drives(RulesEnable(rules, TopicName(LogTopic::Drives))),
      m_link(RulesEnable(rules, TopicName(LogTopic::Link))) {}

bool RulesLinkLog::Enabled(LogTopic topic) const {
    return topic == LogTopic::Drives ? m_drives : m_link;
}

void RulesLinkLog::Say(LogTopic topic, const std::string& line) {
    // Checked again here, so a caller that did not ask Enabled first still cannot get a disabled
    // topic's line to the sink.
    if (Enabled(topic)) m_sink.Write(topic, line);
}

}  // namespace pelmar
