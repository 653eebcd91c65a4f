// Reading a RIFF WAVE file held in memory: the PCM format and where its samples lie.
#pragma once

#include <cstddef>
#include <optional>

namespace pelmar {

struct WaveSound {
    unsigned channels;
    unsigned sampleRate;     // frames per second
    unsigned bitsPerSample;  // 8 (unsigned, 128 is silence) or 16 (signed little-endian)
    const unsigned char* samples;
    std::size_t frames;  // whole frames only
};

// The sound in `data`, or nothing unless it is a RIFF "WAVE" with a "fmt " chunk of PCM
// (format 1) at 8 or 16 bits, 1 to 8 channels, a consistent block alignment, and a "data"
// chunk. Every field is bounds-checked: a RIFF size or a "data" size past the end of the
// bytes is cut to the bytes there are, any other chunk that runs past the end stops the walk.
std::optional<WaveSound> ParseWave(const unsigned char* data, std::size_t size);

}  // namespace pelmar
