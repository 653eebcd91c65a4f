// The few pieces of JSON the payloads are made of, written without the process locale.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace pelmar::publish {

// A JSON string, quoted: '"', '\' and control characters escaped, other UTF-8 kept as it is.
std::string JsonString(std::string_view text);

// The shortest text that reads back as the same double, with "." as the decimal point; null
// for a NaN or an infinity, which JSON cannot hold.
std::string JsonNumber(double value);

// ISO 8601 in UTC with milliseconds: "2026-12-25T15:41:18.123Z".
std::string IsoUtcMillis(std::chrono::system_clock::time_point time);

}  // namespace pelmar::publish
