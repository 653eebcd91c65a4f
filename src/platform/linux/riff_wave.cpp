// RIFF WAVE chunk walking.
#include "platform/linux/riff_wave.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pelmar {
namespace {

// Walks the chunks of a RIFF WAVE held in memory, keeping the first format chunk and the first
// data chunk, in whichever order they come. ReadFormat vets the format, and ParseWave needs both
// before it gives a sound. No samples are copied: the result points into the caller's bytes, which
// must outlive it.
constexpr unsigned kPcmFormat = 1;
constexpr unsigned kMaxChannels = 8;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFmtSize = 16;

std::uint32_t Le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
std::uint32_t Le32(const unsigned char* p) {
    // The top byte is widened first: 0x80 or more shifted by 24 would not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
bool IdIs(const unsigned char* p, const char (&id)[5]) {
    return std::memcmp(p, id, 4) == 0;
}

struct Format {
    unsigned channels;
    unsigned sampleRate;
    unsigned bits;
};

std::optional<Format> ReadFormat(const unsigned char* body, std::size_t size) {
    if (size < kFmtSize || Le16(body) != kPcmFormat) return std::nullopt;
    Format format{Le16(body + 2), Le32(body + 4), Le16(body + 14)};
    const unsigned blockAlign = Le16(body + 12);
    // Stereo at 16 bits needs a blockAlign of 2 * 16 / 8 = 4. Refusing zero channels also keeps
    // ParseWave from dividing by a zero frame size.
    if (format.channels < 1 || format.channels > kMaxChannels || format.sampleRate == 0 ||
        (format.bits != 8 && format.bits != 16) ||
        blockAlign != format.channels * format.bits / 8) {
        return std::nullopt;
    }
    return format;
}

}  // namespace

std::optional<WaveSound> ParseWave(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size < 12 || !IdIs(data, "RIFF") || !IdIs(data + 8, "WAVE")) {
        return std::nullopt;
    }
    // All offsets are kept in 64 bits so that sizes near 4 GiB cannot wrap.
    const std::uint64_t end = std::min<std::uint64_t>(size, kChunkHeader + Le32(data + 4));
    std::optional<Format> format;
    const unsigned char* samples = nullptr;
    std::uint64_t sampleBytes = 0;

    std::uint64_t at = 12;
    while (at + kChunkHeader <= end) {
        const unsigned char* header = data + at;
        const std::uint64_t body = at + kChunkHeader;
        std::uint64_t bodySize = Le32(header + 4);
        const bool isData = IdIs(header, "data");
        if (body + bodySize > end) {
            if (!isData) break;
            // With end at 100 and the body at 44, a claimed 80 bytes become 56, and the walk stops
            // after this chunk.
            bodySize = end - body;
        }
        if (IdIs(header, "fmt ") && !format) {
            format = ReadFormat(data + body, bodySize);
            if (!format) return std::nullopt;
        } else if (isData && samples == nullptr) {
            samples = data + body;
            sampleBytes = bodySize;
        }
        // A 5-byte body at 20 puts the next header at 26.
        at = body + bodySize + (bodySize & 1);  // chunks are padded to an even length
    }
    if (!format || samples == nullptr) return std::nullopt;
    const unsigned frameBytes = format->channels * format->bits / 8;
    // Rounds down: 10 bytes of 4-byte frames give 2 frames, and the last 2 bytes are left out.
    return WaveSound{format->channels, format->sampleRate, format->bits, samples,
                     static_cast<std::size_t>(sampleBytes / frameBytes)};
}

}  // namespace pelmar
