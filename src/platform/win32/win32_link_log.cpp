// Diagnostics lines as "pelmar.drives: ..." in UTF-16 to the debugger and UTF-8 to stderr.
#include "platform/win32/win32_link_log.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32/utf16_text.h"
#include "platform/win32/windows_api.h"

namespace pelmar {

namespace {

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// "pelmar.*" matches "pelmar.link"; otherwise the names must be equal.
bool Matches(const std::string& pattern, const std::string& category) {
    if (!pattern.empty() && pattern.back() == '*') {
        return category.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    }
    return pattern == category;
}

const char* CategoryOf(LogTopic topic) {
    return topic == LogTopic::Drives ? "pelmar.drives" : "pelmar.link";
}

}  // namespace

bool RulesEnable(const std::string& rules, const std::string& category) {
    bool enabled = false;
    std::size_t start = 0;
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
        // A level suffix: info and debug lines are what these categories carry.
        for (const char* level : {".info", ".debug", ".warning", ".critical"}) {
            const std::string suffix = level;
            if (pattern.size() > suffix.size() &&
                pattern.compare(pattern.size() - suffix.size(), suffix.size(), suffix) == 0) {
                if (suffix == ".warning" || suffix == ".critical")
                    pattern.clear();
                else
                    pattern.resize(pattern.size() - suffix.size());
                break;
            }
        }
        if (!pattern.empty() && Matches(pattern, category)) enabled = value == "true";
    }
    return enabled;
}

Win32LinkLog::Win32LinkLog() {
    // Wine keeps QT_* variables from Windows programs, so the rules can come under the
    // program's own name too; that one wins where both are set.
    const char* rules = std::getenv("PELMAR_LOGGING_RULES");
    if (rules == nullptr) rules = std::getenv("QT_LOGGING_RULES");
    if (rules == nullptr) return;
    m_drives = RulesEnable(rules, CategoryOf(LogTopic::Drives));
    m_link = RulesEnable(rules, CategoryOf(LogTopic::Link));
}

bool Win32LinkLog::Enabled(LogTopic topic) const {
    return topic == LogTopic::Drives ? m_drives : m_link;
}

void Win32LinkLog::Say(LogTopic topic, const std::string& line) {
    if (!Enabled(topic)) return;
    const std::string text = std::string(CategoryOf(topic)) + ": " + line + "\n";
    OutputDebugStringW(Utf16(text).c_str());
    // A GUI program has a stderr only when started with one (from a console, or under Wine).
    if (std::fputs(text.c_str(), stderr) >= 0) std::fflush(stderr);
}

}  // namespace pelmar
