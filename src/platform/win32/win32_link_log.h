// The channel's diagnostics on Windows: the categories "pelmar.drives" and "pelmar.link",
// turned on by the same QT_LOGGING_RULES as on Linux (or PELMAR_LOGGING_RULES, which Wine
// passes on), each line to OutputDebugString (a debugger or DebugView shows it) and to
// stderr when the program has one.
#pragma once

#include <string>

#include "link/link_log.h"

namespace pelmar {

// Whether `rules` (Qt's format: "category=true|false" lines or ";"-separated, "*" as the
// last character of a category matching any ending, a later rule overriding an earlier
// one; a ".info" or ".debug" level suffix counts, others do not) turn on `category` at the
// info level. Off when no rule names it.
bool RulesEnable(const std::string& rules, const std::string& category);

class Win32LinkLog final : public LinkLog {
public:
    // Reads the rules once.
    Win32LinkLog();
    bool Enabled(LogTopic topic) const override;
    void Say(LogTopic topic, const std::string& line) override;

private:
    bool m_drives = false;
    bool m_link = false;
};

}  // namespace pelmar
