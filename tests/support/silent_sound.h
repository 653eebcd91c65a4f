// A SoundPlayer that plays nothing and keeps what it was asked to play.
#pragma once

#include <cstddef>
#include <vector>

#include "panel/sound_player.h"

namespace pelmar {

class SilentSound : public SoundPlayer {
public:
    struct Played {
        const unsigned char* data;
        std::size_t size;
    };
    void PlayWave(const unsigned char* data, std::size_t size) override {
        played.push_back({data, size});
    }
    std::vector<Played> played;
};

}  // namespace pelmar
