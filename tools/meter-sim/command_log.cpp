// The command log: its lines (the time is seconds since the meter started, locale-free) and
// the file and stderr they go to.
#include "command_log.h"

#include <iostream>

#include "number_codec.h"

namespace metersim {

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Done:
            return "ok";
        case Verdict::Rejected:
            return "rejected";
        case Verdict::Unknown:
            return "unknown";
        case Verdict::Malformed:
            return "malformed";
    }
    return "malformed";
}

std::string FormatLogLine(double secondsSinceStart, const CommandOutcome& outcome) {
    std::string line = FormatFixed(secondsSinceStart, 3);
    line += ' ';
    line += VerdictName(outcome.verdict);
    line += " \"";
    line += outcome.text;
    line += '"';
    if (!outcome.note.empty()) {
        line += " (";
        line += outcome.note;
        line += ')';
    }
    return line;
}

bool CommandLog::Open(const std::string& path) {
    if (path.empty()) return true;
    m_file.open(path, std::ios::out | std::ios::app);
    return m_file.is_open();
}

void CommandLog::Record(double secondsSinceStart, const CommandOutcome& outcome) {
    const std::string line = FormatLogLine(secondsSinceStart, outcome);
    if (m_file.is_open()) m_file << line << std::endl;  // flushed: a crash keeps the log
    if (outcome.verdict != Verdict::Done) std::cerr << "meter-sim: ignored: " << line << std::endl;
}

}  // namespace metersim
