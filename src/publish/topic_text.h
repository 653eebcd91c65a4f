// What MQTT lets a topic hold: UTF-8 as its strings are defined, which brokers and the client
// library enforce by dropping the packet, so a station checks its prefix before it starts.
#pragma once

#include <string>
#include <string_view>

namespace pelmar::publish {

// Empty when `text` is well-formed UTF-8 without U+0000, the control characters
// U+0001..U+001F and U+007F..U+009F, or a Unicode non-character; otherwise what is wrong,
// without the text itself.
std::string TopicTextProblem(std::string_view text);

}  // namespace pelmar::publish
