// Diagnostics lines in UTF-16 to the debugger and UTF-8 to stderr.
#include "platform/win32/win32_log_sink.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32/utf16_text.h"
#include "platform/win32/windows_api.h"

namespace pelmar {

void Win32LogSink::Write(LogTopic topic, const std::string& line) {
    const std::string text = TopicLine(topic, line) + "\n";
    OutputDebugStringW(Utf16(text).c_str());
    // A GUI program has a stderr only when started with one (from a console, or under Wine).
    if (std::fputs(text.c_str(), stderr) >= 0) std::fflush(stderr);
}

std::string Win32LoggingRules() {
    const char* rules = std::getenv("PELMAR_LOGGING_RULES");
    if (rules == nullptr) rules = std::getenv("QT_LOGGING_RULES");
    return rules != nullptr ? rules : "";
}

}  // namespace pelmar
