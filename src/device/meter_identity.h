// Who the samples come from, as the meter reports it: the record's serial and kind, the
// station's topics and retained identity all follow it.
#pragma once

#include <string>

namespace pelmar {

struct MeterIdentity {
    int kind = 0;
    std::string kindName;  // empty for a kind without a name
    unsigned serial = 0;   // as the window title shows it, an unsigned 32-bit number
    int madeYear = 0;      // as the meter reports it: two digits
    int madeMonth = 0;
    int madeDay = 0;
    std::string firmware;  // UTF-8
};

}  // namespace pelmar
