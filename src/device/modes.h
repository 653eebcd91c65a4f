// Measurement modes as the meter numbers them under status key "S".
#pragma once

namespace pelmar {

constexpr int MODE_SEARCH = 0;
constexpr int MODE_GAMMA = 1;
constexpr int MODE_DOSE = 2;
constexpr int MODE_ALPHA = 3;
constexpr int MODE_BETA = 4;

// True for the five modes that have a reading and a threshold.
constexpr bool IsKnownMode(int mode) {
    return mode >= MODE_SEARCH && mode <= MODE_BETA;
}

}  // namespace pelmar
