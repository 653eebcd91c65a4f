// Who a station is, as its meter reports it: the topics and the retained identity follow it.
#pragma once

#include <string>

namespace pelmar::publish {

struct StationIdentity {
    int kind = 0;
    std::string kindName;  // empty for a kind without a name
    unsigned serial = 0;   // as the window title shows it, an unsigned 32-bit number
    int madeYear = 0;      // as the meter reports it: two digits
    int madeMonth = 0;
    int madeDay = 0;
    std::string firmware;  // UTF-8
};

}  // namespace pelmar::publish
