// RIFF WAVE files: the writer's bytes against a file laid out by hand, the formats that play,
// every malformed file refused or cut safely, and the strict chunk walk.
#include "res/wave/riff_wave.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pelmar {
namespace {

// Builds wave files in memory from chunk helpers, damages some of them, and checks the writer, the
// parser and the chunk walk against offsets worked out by hand. Those offsets follow from a
// 12-byte file header and 8 bytes before each chunk body: with a 16-byte fmt body first, the data
// size field is at 40 and the samples start at 44. ParseWave tolerates sizes that run past the end
// of the data, while WaveChunks refuses them.
const WaveBytes kSamples{0x80, 0xFF, 0x00, 0x7F, 0x10, 0x20};
const WaveFormat kMono8{};
// Format tag 1 (PCM), 2 channels, 44100 Hz, 16 bits, and 4 bytes per frame, which is 2 channels of
// 2 bytes.
const WaveFormat kStereo16{1, 2, 44100, 16, 4};

// Resizing either appends zeros, as with 18, or cuts the body: 14 drops the last two bytes, which
// hold the bits per sample.
WaveBytes Fmt(const WaveFormat& format, std::size_t bodySize = 16) {
    WaveBytes body = WaveFmtBody(format);
    body.resize(bodySize, 0);
    return WaveChunk("fmt ", body);
}

// The file with the little-endian size field at `offset` overwritten, as a damaged or
// hostile file would have it.
WaveBytes Declaring(WaveBytes file, std::size_t offset, std::uint32_t size) {
    // Lowest byte first: 1000 is 0x3E8 and is stored as E8 03 00 00. at() throws if the field
    // would lie outside the file.
    for (int i = 0; i < 4; ++i) file.at(offset + i) = static_cast<unsigned char>(size >> (8 * i));
    return file;
}

TEST(RiffWaveWriter, LaysOutAFileByteForByte) {
    const WaveBytes file = WaveFile({WaveChunk("fmt ", WaveFmtBody(kStereo16)),
                                     WaveChunk("data", {1, 2, 3}), WaveInfoList({{"ISFT", "ab"}})});
    // The RIFF size leaves out its own 8 bytes: 72 - 8 = 64. A chunk's size leaves out its pad
    // byte, so data says 3 but takes 4, while the LIST size of 16 does include the padding of the
    // entry inside it.
    const WaveBytes expected = {
        'R', 'I', 'F', 'F', 64,   0,    0, 0, 'W',  'A',  'V', 'E',  //
        'f', 'm', 't', ' ', 16,   0,    0, 0,                        //
        1,   0,   2,   0,   0x44, 0xAC, 0, 0, 0x10, 0xB1, 2,   0,
        4,   0,   16,  0,                                            // 44100 Hz, 176400 B/s
        'd', 'a', 't', 'a', 3,    0,    0, 0, 1,    2,    3,   0,    // padded to even
        'L', 'I', 'S', 'T', 16,   0,    0, 0, 'I',  'N',  'F', 'O',  //
        'I', 'S', 'F', 'T', 3,    0,    0, 0, 'a',  'b',  0,   0,    // zero-terminated, padded
    };
    EXPECT_EQ(file, expected);
}

struct GoodCase {
    const char* what;
    WaveBytes file;
    unsigned channels, rate, bits;
    std::size_t sampleOffset;  // where the samples start in the file
    std::size_t frames;
};

TEST(RiffWave, ReadsPlayableFiles) {
    const WaveBytes odd{1, 2, 3};
    const WaveBytes mono = WaveFile({Fmt(kMono8), WaveChunk("data", kSamples)});
    // Sample offsets add up chunk by chunk: an odd LIST of 3 bytes takes 8 + 3 + 1, moving the
    // samples from 44 to 56. Six bytes of 16-bit stereo make one frame of 4, and the rest is
    // dropped. In the last row the RIFF size of 38 ends the walk at byte 46, leaving 2 of the 6
    // samples.
    const std::vector<GoodCase> cases = {
        {"mono 8-bit", mono, 1, 8000, 8, 44, 6},
        {"stereo 16-bit", WaveFile({Fmt(kStereo16), WaveChunk("data", kSamples)}), 2, 44100, 16, 44,
         1},
        {"odd chunk padded before data",
         WaveFile({Fmt(kMono8), WaveChunk("LIST", odd), WaveChunk("data", kSamples)}), 1, 8000, 8,
         56, 6},
        {"data before fmt, list after",
         WaveFile({WaveChunk("data", kSamples), Fmt(kMono8), WaveChunk("LIST", odd)}), 1, 8000, 8,
         20, 6},
        {"longer fmt chunk", WaveFile({Fmt(kMono8, 18), WaveChunk("data", kSamples)}), 1, 8000, 8,
         46, 6},
        {"data size past the end is cut", Declaring(mono, 40, 1000), 1, 8000, 8, 44, 6},
        {"RIFF size past the end is cut", Declaring(mono, 4, 0xFFFFFFF0), 1, 8000, 8, 44, 6},
        {"RIFF size ends the walk early", Declaring(mono, 4, 4 + 24 + 8 + 2), 1, 8000, 8, 44, 2},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<WaveSound> wave = ParseWave(c.file.data(), c.file.size());
        // ASSERT leaves the test on failure, so the optional is not dereferenced empty.
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->channels, c.channels);
        EXPECT_EQ(wave->sampleRate, c.rate);
        EXPECT_EQ(wave->bitsPerSample, c.bits);
        // The samples point into the caller's buffer and are not a copy, so the buffer must
        // outlive the WaveSound.
        EXPECT_EQ(wave->samples, c.file.data() + c.sampleOffset);
        EXPECT_EQ(wave->frames, c.frames);
    }
}

TEST(RiffWave, RefusesWhatIsNotPlayablePcm) {
    const WaveBytes good = WaveFile({Fmt(kMono8), WaveChunk("data", kSamples)});
    WaveBytes notRiff = good;
    notRiff[0] = 'X';
    WaveBytes notWave = good;
    notWave[8] = 'A';
    struct BadCase {
        const char* what;
        WaveBytes file;
    };
    // Each row departs from a playable file in one respect. In the wrapping row the LIST body
    // starts at 20, and 20 + 0xFFFFFFFF + 1 pad byte is 20 again in 32 bits, exactly where the fmt
    // chunk begins; a wrapped sum would therefore find a playable file.
    const std::vector<BadCase> cases = {
        {"empty", {}},
        {"header cut short", WaveBytes(good.begin(), good.begin() + 11)},
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"no fmt", WaveFile({WaveChunk("data", kSamples)})},
        {"no data", WaveFile({Fmt(kMono8)})},
        {"float samples", WaveFile({Fmt({3, 1, 8000, 32, 4}), WaveChunk("data", kSamples)})},
        {"extensible format",
         WaveFile({Fmt({0xFFFE, 1, 8000, 8, 1}), WaveChunk("data", kSamples)})},
        {"24-bit", WaveFile({Fmt({1, 1, 8000, 24, 3}), WaveChunk("data", kSamples)})},
        {"no channels", WaveFile({Fmt({1, 0, 8000, 8, 0}), WaveChunk("data", kSamples)})},
        {"too many channels", WaveFile({Fmt({1, 9, 8000, 8, 9}), WaveChunk("data", kSamples)})},
        {"rate 0", WaveFile({Fmt({1, 1, 0, 8, 1}), WaveChunk("data", kSamples)})},
        {"block alignment wrong",
         WaveFile({Fmt({1, 2, 8000, 16, 2}), WaveChunk("data", kSamples)})},
        {"fmt chunk too short", WaveFile({Fmt(kMono8, 14), WaveChunk("data", kSamples)})},
        {"fmt chunk runs past the end", WaveBytes(good.begin(), good.begin() + 30)},
        {"chunk size wraps",
         Declaring(WaveFile({WaveChunk("LIST", {}), Fmt(kMono8), WaveChunk("data", kSamples)}), 16,
                   0xFFFFFFFF)},
    };
    for (const BadCase& c : cases) {
        EXPECT_FALSE(ParseWave(c.file.data(), c.file.size()).has_value()) << c.what;
    }
    // A null pointer is refused even when the length claims data.
    EXPECT_FALSE(ParseWave(nullptr, 100).has_value());
}

TEST(RiffWaveChunks, WalksChunksThatFillTheStretchExactly) {
    const WaveBytes file =
        WaveFile({Fmt(kMono8), WaveChunk("data", {1, 2, 3}), WaveInfoList({{"ICRD", "x"}})});
    // The walk starts at 12, past "RIFF", its size and "WAVE".
    const auto chunks = WaveChunks(file.data(), 12, file.size());
    ASSERT_TRUE(chunks.has_value());
    ASSERT_EQ(chunks->size(), 3u);
    EXPECT_EQ((*chunks)[0].id, "fmt ");
    EXPECT_EQ((*chunks)[0].offset, 20u);
    EXPECT_EQ((*chunks)[0].size, 16u);
    EXPECT_EQ((*chunks)[1].id, "data");
    EXPECT_EQ((*chunks)[1].offset, 44u);
    EXPECT_EQ((*chunks)[1].size, 3u);
    EXPECT_EQ((*chunks)[2].id, "LIST");
    EXPECT_EQ((*chunks)[2].offset, 56u);  // after the data's pad byte
    // The + 4 skips the list type "INFO"; the entries after it are chunks themselves, so the same
    // walk reads them.
    const auto infos =
        WaveChunks(file.data(), (*chunks)[2].offset + 4, (*chunks)[2].offset + (*chunks)[2].size);
    ASSERT_TRUE(infos.has_value());
    ASSERT_EQ(infos->size(), 1u);
    EXPECT_EQ((*infos)[0].id, "ICRD");
    // One letter and its terminating zero.
    EXPECT_EQ((*infos)[0].size, 2u);
}

TEST(RiffWaveChunks, RefusesAStretchTheChunksDoNotFill) {
    const WaveBytes file = WaveFile({Fmt(kMono8), WaveChunk("data", kSamples)});
    struct Case {
        const char* what;
        WaveBytes file;
    };
    // With the data body at 44, a size of 7 ends at 51 in a file of 50 bytes. Removing 10 bytes
    // leaves 4 of the 8 header bytes of the data chunk, and the three added letters are too few
    // for a header.
    const std::vector<Case> cases = {
        {"a body past the end", Declaring(file, 40, 7)},
        {"a size that wraps", Declaring(file, 16, 0xFFFFFFFF)},
        {"a header cut short", WaveBytes(file.begin(), file.end() - 10)},
        {"bytes left after the last chunk",
         [&] {
             WaveBytes longer = file;
             longer.insert(longer.end(), {'x', 'y', 'z'});
             return longer;
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WaveChunks(c.file.data(), 12, c.file.size()).has_value()) << c.what;
    }
}

}  // namespace
}  // namespace pelmar
