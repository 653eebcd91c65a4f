// The name a saved picture of the chart is proposed under: the program, what it is, and the
// local date and time, so pictures of one day sort in the order they were taken.
#pragma once

#include <chrono>
#include <string>

#include "history/time_zone.h"

namespace pelmar::history {

// "pelmar-chart-2027-01-05-1402.png" for 14:02 local time on 5 January 2027.
std::string PictureName(std::chrono::system_clock::time_point now, const TimeZone& zone);

}  // namespace pelmar::history
