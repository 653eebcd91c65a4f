// RIFF WAVE files in memory: the bounds-checked reader a sound player needs (the PCM format
// and where the samples lie), the chunk walk, and the writer the alarm is made with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmar {

// --- reading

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

struct WaveChunkAt {
    std::string id;
    std::size_t offset;  // of its body
    std::uint32_t size;  // as its header says, without the pad byte
};

// The chunks that fill [begin, end) of `data` exactly, each padded to an even length; nothing
// when a header or a body runs past `end`. The top level of a file is [12, size), the
// texts of a "LIST" chunk [offset + 4, offset + size).
std::optional<std::vector<WaveChunkAt>> WaveChunks(const unsigned char* data, std::size_t begin,
                                                   std::size_t end);

// --- writing

using WaveBytes = std::vector<unsigned char>;

// The 16 bytes of a "fmt " chunk, written as given, consistent or not.
struct WaveFormat {
    unsigned formatTag = 1;  // PCM
    unsigned channels = 1;
    unsigned sampleRate = 8000;
    unsigned bitsPerSample = 8;
    unsigned blockAlign = 1;  // bytes per frame; the byte rate is the rate times this
};

WaveBytes WaveFmtBody(const WaveFormat& format);
// Id, little-endian size of the body, the body, and the pad byte an odd body takes.
WaveBytes WaveChunk(const std::string& id, const WaveBytes& body);
// A "LIST" chunk of "INFO" texts, each zero-terminated, e.g. {{"ISFT", "pelmar"}}.
WaveBytes WaveInfoList(const std::vector<std::pair<std::string, std::string>>& texts);
// "RIFF", the size of what follows, "WAVE", the chunks.
WaveBytes WaveFile(const std::vector<WaveBytes>& chunks);

}  // namespace pelmar
