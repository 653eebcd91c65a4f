// RIFF WAVE chunk walking and writing.
#include "res/wave/riff_wave.h"

#include <algorithm>
#include <cstring>

namespace pelmar {
namespace {

constexpr unsigned kPcmFormat = 1;
constexpr unsigned kMaxChannels = 8;
constexpr std::size_t kChunkHeader = 8;
// The least a format body may hold; a longer one is accepted and its extra bytes are not read.
constexpr std::size_t kFmtSize = 16;

// Assembling the value byte by byte makes it independent of the host's byte order and of
// alignment. The caller must already have checked that the bytes exist.
std::uint32_t Le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
// The top byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 would not
// fit a signed int.
std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
// The array reference admits only literals of four characters plus the terminator, so "fmt " needs
// its trailing space to compile.
bool IdIs(const unsigned char* p, const char (&id)[5]) {
    return std::memcmp(p, id, 4) == 0;
}

// Lowest byte first: 8000 is 0x1F40, so two bytes come out as 0x40, 0x1F. Bits above the requested
// width are dropped.
void PutLe(WaveBytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
// The length is not checked; an id must be four characters or everything after it shifts.
void PutId(WaveBytes& out, const std::string& id) {
    out.insert(out.end(), id.begin(), id.end());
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
    // Stereo at 16 bits must state 2 * 16 / 8 = 4 bytes per frame. These checks also keep the
    // frame size nonzero for the division in ParseWave.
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
            // Stopping here keeps what was already found, so a damaged trailing chunk does not
            // lose the sound.
            if (!isData) break;
            bodySize = end - body;
        }
        // The first format chunk decides: if it is unusable the whole parse fails, and later ones
        // are skipped.
        if (IdIs(header, "fmt ") && !format) {
            format = ReadFormat(data + body, bodySize);
            if (!format) return std::nullopt;
        } else if (isData && samples == nullptr) {
            samples = data + body;
            sampleBytes = bodySize;
        }
        at = body + bodySize + (bodySize & 1);  // chunks are padded to an even length
    }
    // Checked only after the walk, so the two chunks may come in either order.
    if (!format || samples == nullptr) return std::nullopt;
    const unsigned frameBytes = format->channels * format->bits / 8;
    // The samples still point into the caller's bytes, which must outlive the result. Division
    // drops a partial last frame.
    return WaveSound{format->channels, format->sampleRate, format->bits, samples,
                     static_cast<std::size_t>(sampleBytes / frameBytes)};
}

// Stricter than ParseWave: an overlong chunk gives nothing, even a "data" one. An empty range
// gives an empty list.
std::optional<std::vector<WaveChunkAt>> WaveChunks(const unsigned char* data, std::size_t begin,
                                                   std::size_t end) {
    std::vector<WaveChunkAt> chunks;
    std::uint64_t at = begin;
    while (at < end) {
        if (end - at < kChunkHeader) return std::nullopt;
        const unsigned char* header = data + at;
        const WaveChunkAt chunk{std::string(reinterpret_cast<const char*>(header), 4),
                                static_cast<std::size_t>(at + kChunkHeader), Le32(header + 4)};
        // In 64 bits, an odd size of 0xFFFFFFFF plus its pad byte cannot wrap to 0 and pass the
        // next check.
        const std::uint64_t padded = std::uint64_t{chunk.size} + (chunk.size & 1);
        if (padded > end - chunk.offset) return std::nullopt;
        chunks.push_back(chunk);
        at = chunk.offset + padded;
    }
    // Reached with a mismatch only when begin lies past end.
    if (at != end) return std::nullopt;
    return chunks;
}

WaveBytes WaveFmtBody(const WaveFormat& format) {
    WaveBytes body;
    PutLe(body, format.formatTag, 2);
    PutLe(body, format.channels, 2);
    PutLe(body, format.sampleRate, 4);
    PutLe(body, format.sampleRate * format.blockAlign, 4);
    PutLe(body, format.blockAlign, 2);
    PutLe(body, format.bitsPerSample, 2);
    return body;
}

WaveBytes WaveChunk(const std::string& id, const WaveBytes& body) {
    WaveBytes out;
    PutId(out, id);
    PutLe(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    // The pad byte is not in the size already written: "pelmar" with its zero has size 7 but takes
    // 8 bytes.
    if (body.size() % 2 != 0) out.push_back(0);
    return out;
}

WaveBytes WaveInfoList(const std::vector<std::pair<std::string, std::string>>& texts) {
    WaveBytes body;
    PutId(body, "INFO");
    for (const auto& [id, text] : texts) {
        WaveBytes zeroTerminated(text.begin(), text.end());
        zeroTerminated.push_back(0);
        const WaveBytes chunk = WaveChunk(id, zeroTerminated);
        body.insert(body.end(), chunk.begin(), chunk.end());
    }
    return WaveChunk("LIST", body);
}

// Chunks are joined as given, so each must already be padded. The alarm's size field is 4 + 24 +
// 2368 + 56 = 2452, 8 less than the file.
WaveBytes WaveFile(const std::vector<WaveBytes>& chunks) {
    WaveBytes all;
    PutId(all, "WAVE");
    for (const WaveBytes& chunk : chunks) all.insert(all.end(), chunk.begin(), chunk.end());
    WaveBytes out;
    PutId(out, "RIFF");
    PutLe(out, static_cast<std::uint32_t>(all.size()), 4);
    out.insert(out.end(), all.begin(), all.end());
    return out;
}

}  // namespace pelmar
