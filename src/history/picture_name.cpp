// The picture's proposed name from the clock and the zone.
#include "history/picture_name.h"

#include "history/civil_time.h"

namespace pelmar::history {

namespace {

// Pads each field of the local time with zeros to a fixed width and joins them into one file name.
std::string Digits(long long value, int width) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    // The sign is added after the padding, so -5 at width 4 becomes -0005.
    return value < 0 ? "-" + text : text;
}

}  // namespace

std::string PictureName(std::chrono::system_clock::time_point now, const TimeZone& zone) {
    const LocalTime t = LocalInstantOf(now, zone).time;
    return "pelmar-chart-" + Digits(t.year, 4) + "-" + Digits(t.month, 2) + "-" + Digits(t.day, 2) +
           "-" + Digits(t.hour, 2) + Digits(t.minute, 2) + ".png";
}

}  // namespace pelmar::history
