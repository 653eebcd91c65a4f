// A wall clock a second later at every reading, from 2024-05-17 10:00:00 UTC, so each tick's
// sample has a time a test can name.
#pragma once

#include <chrono>

#include "history/wall_clock.h"

namespace pelmar {

inline const std::chrono::system_clock::time_point kSteppingStart(
    std::chrono::seconds(1'715'940'000));

class SteppingWallClock : public history::WallClock {
public:
    std::chrono::system_clock::time_point Now() override {
        return kSteppingStart + std::chrono::seconds(m_reads++);
    }
    int m_reads = 0;
};

}  // namespace pelmar
