// Reading WAVE files: the formats that play, and every malformed file refused or cut safely.
#include "platform/linux/riff_wave.h"

#include <gtest/gtest.h>

#include "wave_builder.h"

namespace pelmar {
namespace {

using testing::Bytes;
using testing::Chunk;
using testing::FmtChunk;
using testing::Riff;
using testing::WaveFormat;

// Checks ParseWave against WAVE files assembled in memory by the builder: playable ones must yield
// the right format, sample position and frame count, and broken ones no result at all. kSamples is
// the shared six-byte body of the data chunks, and the format paired with it decides how many
// frames it holds. The sample pointer is expected to point into the input bytes, so those must
// outlive the result.
const Bytes kSamples{0x80, 0xFF, 0x00, 0x7F, 0x10, 0x20};
const WaveFormat kMono8{};
// Four bytes to a frame, so the six sample bytes hold one whole frame and the two left over are
// not counted.
const WaveFormat kStereo16{1, 2, 44100, 16, 4};

struct GoodCase {
    const char* what;
    Bytes file;
    unsigned channels, rate, bits;
    std::size_t sampleOffset;  // where the samples start in the file
    std::size_t frames;
};

TEST(RiffWave, ReadsPlayableFiles) {
    const Bytes odd{1, 2, 3};
    // Offsets add up from the 12-byte RIFF header: fmt takes 8 + 16 bytes and the data header 8,
    // giving 44. A three-byte LIST before data adds 8 + 3 + 1 pad byte, giving 56. In the last
    // case the RIFF size of 38 counts from byte 8 and ends at byte 46, two bytes into the samples.
    const std::vector<GoodCase> cases = {
        {"mono 8-bit", Riff({FmtChunk(kMono8), Chunk("data", kSamples)}), 1, 8000, 8, 44, 6},
        {"stereo 16-bit", Riff({FmtChunk(kStereo16), Chunk("data", kSamples)}), 2, 44100, 16, 44,
         1},
        {"odd chunk padded before data",
         Riff({FmtChunk(kMono8), Chunk("LIST", odd), Chunk("data", kSamples)}), 1, 8000, 8, 56, 6},
        {"data before fmt, list after",
         Riff({Chunk("data", kSamples), FmtChunk(kMono8), Chunk("LIST", odd)}), 1, 8000, 8, 20, 6},
        {"longer fmt chunk", Riff({FmtChunk(kMono8, 18), Chunk("data", kSamples)}), 1, 8000, 8, 46,
         6},
        {"data size past the end is cut", Riff({FmtChunk(kMono8), Chunk("data", kSamples, 1000)}),
         1, 8000, 8, 44, 6},
        {"RIFF size past the end is cut",
         Riff({FmtChunk(kMono8), Chunk("data", kSamples)}, 0xFFFFFFF0), 1, 8000, 8, 44, 6},
        {"RIFF size ends the walk early",
         Riff({FmtChunk(kMono8), Chunk("data", kSamples)}, 4 + 24 + 8 + 2), 1, 8000, 8, 44, 2},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<WaveSound> wave = ParseWave(c.file.data(), c.file.size());
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->channels, c.channels);
        EXPECT_EQ(wave->sampleRate, c.rate);
        EXPECT_EQ(wave->bitsPerSample, c.bits);
        EXPECT_EQ(wave->samples, c.file.data() + c.sampleOffset);
        EXPECT_EQ(wave->frames, c.frames);
    }
}

TEST(RiffWave, RefusesWhatIsNotPlayablePcm) {
    const Bytes good = Riff({FmtChunk(kMono8), Chunk("data", kSamples)});
    Bytes notRiff = good;
    notRiff[0] = 'X';
    Bytes notWave = good;
    notWave[8] = 'A';
    struct BadCase {
        const char* what;
        Bytes file;
    };
    // Cutting at 30 leaves 10 of the 16 fmt bytes that start at byte 20. The wrong alignment is 2
    // where two 16-bit channels need 4. A LIST size of 0xFFFFFFFF plus its pad byte wraps to 0 in
    // 32 bits, which must not let the walk carry on.
    const std::vector<BadCase> cases = {
        {"empty", {}},
        {"header cut short", Bytes(good.begin(), good.begin() + 11)},
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"no fmt", Riff({Chunk("data", kSamples)})},
        {"no data", Riff({FmtChunk(kMono8)})},
        {"float samples", Riff({FmtChunk({3, 1, 8000, 32, 4}), Chunk("data", kSamples)})},
        {"extensible format", Riff({FmtChunk({0xFFFE, 1, 8000, 8, 1}), Chunk("data", kSamples)})},
        {"24-bit", Riff({FmtChunk({1, 1, 8000, 24, 3}), Chunk("data", kSamples)})},
        {"no channels", Riff({FmtChunk({1, 0, 8000, 8, 0}), Chunk("data", kSamples)})},
        {"too many channels", Riff({FmtChunk({1, 9, 8000, 8, 9}), Chunk("data", kSamples)})},
        {"rate 0", Riff({FmtChunk({1, 1, 0, 8, 1}), Chunk("data", kSamples)})},
        {"block alignment wrong", Riff({FmtChunk({1, 2, 8000, 16, 2}), Chunk("data", kSamples)})},
        {"fmt chunk too short", Riff({FmtChunk(kMono8, 14), Chunk("data", kSamples)})},
        {"fmt chunk runs past the end", Bytes(good.begin(), good.begin() + 30)},
        {"chunk size wraps",
         Riff({Chunk("LIST", {}, 0xFFFFFFFF), FmtChunk(kMono8), Chunk("data", kSamples)})},
    };
    for (const BadCase& c : cases) {
        EXPECT_FALSE(ParseWave(c.file.data(), c.file.size()).has_value()) << c.what;
    }
    EXPECT_FALSE(ParseWave(nullptr, 100).has_value());
}

}  // namespace
}  // namespace pelmar
