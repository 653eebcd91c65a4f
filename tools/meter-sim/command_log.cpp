// Formats command log lines; the time is seconds since the meter started, locale-free.
#include "command_log.h"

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

}  // namespace metersim
