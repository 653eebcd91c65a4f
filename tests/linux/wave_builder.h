// Small RIFF WAVE files made in memory for the sound tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelmar::testing {

using Bytes = std::vector<unsigned char>;

struct WaveFormat {
    unsigned formatTag = 1;
    unsigned channels = 1;
    unsigned sampleRate = 8000;
    unsigned bits = 8;
    unsigned blockAlign = 1;  // as written into the file, right or wrong
};

// One chunk: id, little-endian size (the body's unless `declaredSize` is given), body, and
// the pad byte an odd body takes.
Bytes Chunk(const std::string& id, const Bytes& body, std::int64_t declaredSize = -1);
Bytes FmtChunk(const WaveFormat& format, std::size_t size = 16);
// "RIFF", size (the chunks' plus 4 unless `declaredSize` is given), "WAVE", the chunks.
Bytes Riff(const std::vector<Bytes>& chunks, std::int64_t declaredSize = -1);

}  // namespace pelmar::testing
