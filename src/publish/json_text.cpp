// JSON text by hand: the payloads are a handful of flat objects, and a library for them
// would be the core's only dependency beyond the standard one.
#include "publish/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "history/civil_time.h"

namespace pelmar::publish {

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(u));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char digits[32];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, end.ptr);
}

std::string IsoUtcMillis(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // The seconds floored, so instants before 1970 still fall in the right day and millisecond.
    const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
    const std::int64_t seconds = millis / 1000 - (millis % 1000 < 0 ? 1 : 0);
    const std::int64_t ms = millis - seconds * 1000;
    const history::LocalTime t = history::CivilTimeOf(seconds);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, static_cast<long long>(ms));
    return text;
}

}  // namespace pelmar::publish
