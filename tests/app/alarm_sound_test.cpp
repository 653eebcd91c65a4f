// The alarm sound as a player sees it: a well-formed RIFF WAVE of the expected layout, and
// four tone bursts measured from the samples themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "res/alarm_sound.h"
#include "res/wave/riff_wave.h"

namespace pelmar {
namespace {

std::string Tag(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p), 4);
}

class AlarmWaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        wave = AlarmWave();
        ASSERT_NE(wave.data, nullptr);
        ASSERT_EQ(wave.size, 2460u);
        ASSERT_EQ(Tag(wave.data), "RIFF");
        ASSERT_EQ(Tag(wave.data + 8), "WAVE");
        const auto walked = WaveChunks(wave.data, 12, wave.size);
        ASSERT_TRUE(walked.has_value()) << "the chunks do not fill the file exactly";
        chunks = *walked;
    }

    const WaveChunkAt* Find(const std::string& id) const {
        for (const WaveChunkAt& c : chunks) {
            if (c.id == id) return &c;
        }
        return nullptr;
    }

    // The samples as a player reads them.
    std::vector<int> Samples() const {
        const std::optional<WaveSound> sound = ParseWave(wave.data, wave.size);
        std::vector<int> samples;
        if (sound) samples.assign(sound->samples, sound->samples + sound->frames);
        return samples;
    }

    SoundBytes wave{};
    std::vector<WaveChunkAt> chunks;
};

TEST_F(AlarmWaveTest, RiffSizeCoversTheWholeFile) {
    const std::uint32_t riffSize =
        wave.data[4] | (wave.data[5] << 8) | (wave.data[6] << 16) | (wave.data[7] << 24);
    EXPECT_EQ(riffSize, 2452u);
    EXPECT_EQ(riffSize, wave.size - 8);
}

TEST_F(AlarmWaveTest, ChunksAreFmtDataThenList) {
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].id, "fmt ");
    EXPECT_EQ(chunks[0].size, 16u);
    EXPECT_EQ(chunks[1].id, "data");
    EXPECT_EQ(chunks[1].size, 2360u);
    EXPECT_EQ(chunks[2].id, "LIST");
    EXPECT_EQ(chunks[2].size, 48u);
}

TEST_F(AlarmWaveTest, FormatIsUnsignedEightBitMonoAt8000Hz) {
    const WaveChunkAt* fmt = Find("fmt ");
    ASSERT_NE(fmt, nullptr);
    // The bytes a system player reads, beside what the reader makes of them.
    WaveFormat expected;
    expected.sampleRate = 8000;
    const WaveBytes body = WaveFmtBody(expected);
    EXPECT_EQ(WaveBytes(wave.data + fmt->offset, wave.data + fmt->offset + fmt->size), body);
    const std::optional<WaveSound> sound = ParseWave(wave.data, wave.size);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->channels, 1u);
    EXPECT_EQ(sound->sampleRate, 8000u);
    EXPECT_EQ(sound->bitsPerSample, 8u);
    EXPECT_EQ(sound->frames, 2360u);
}

TEST_F(AlarmWaveTest, ListHoldsInfoTextsThatFillItExactly) {
    const WaveChunkAt* list = Find("LIST");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Tag(wave.data + list->offset), "INFO");
    const auto infos = WaveChunks(wave.data, list->offset + 4, list->offset + list->size);
    ASSERT_TRUE(infos.has_value());
    std::vector<std::string> tags;
    for (const WaveChunkAt& info : *infos) {
        tags.push_back(info.id);
        ASSERT_GE(info.size, 2u) << info.id;
        // Each text is zero-terminated, with printable ASCII before the zero.
        const unsigned char* text = wave.data + info.offset;
        EXPECT_EQ(text[info.size - 1], 0) << info.id;
        for (std::uint32_t i = 0; i + 1 < info.size; ++i) {
            EXPECT_TRUE(text[i] >= 0x20 && text[i] < 0x7F) << info.id << " byte " << i;
        }
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"ICRD", "ISFT"}));
}

// Energy of one frequency over a stretch of samples (Goertzel), the silence level removed.
double Power(const std::vector<int>& s, std::size_t from, std::size_t to, double hertz) {
    const double coeff = 2.0 * std::cos(2.0 * std::acos(-1.0) * hertz / 8000.0);
    double s1 = 0, s2 = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double s0 = (s[i] - 128) + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

// The strongest frequency between 100 Hz and the Nyquist limit, in 5 Hz steps.
double DominantHertz(const std::vector<int>& s, std::size_t from, std::size_t to) {
    double best = 0, bestPower = -1;
    for (double hz = 100; hz < 4000; hz += 5) {
        const double p = Power(s, from, to, hz);
        if (p > bestPower) {
            bestPower = p;
            best = hz;
        }
    }
    return best;
}

struct Burst {
    std::size_t begin, end;          // first and one past the last sample off silence
    std::size_t loudBegin, loudEnd;  // the stretch within 10 % of full scale
};

// Bursts are runs of samples off the silence level 128; a sine of these frequencies touches
// 128 now and then, so only 8 ms of unbroken silence separates two bursts.
std::vector<Burst> FindBursts(const std::vector<int>& s) {
    constexpr std::size_t kGap = 64;
    constexpr int kLoud = 114;  // 90 % of the 127 steps to either end
    std::vector<Burst> bursts;
    std::size_t quiet = kGap;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == 128) {
            ++quiet;
            continue;
        }
        if (quiet >= kGap) bursts.push_back({i, i + 1, 0, 0});
        quiet = 0;
        Burst& b = bursts.back();
        b.end = i + 1;
        if (std::abs(s[i] - 128) >= kLoud) {
            if (b.loudEnd == 0) b.loudBegin = i;
            b.loudEnd = i + 1;
        }
    }
    return bursts;
}

double Ms(std::size_t samples) {
    return samples / 8.0;
}

TEST_F(AlarmWaveTest, FourBurstsAtTheirTonesAndOnsets) {
    const std::vector<int> s = Samples();
    ASSERT_EQ(s.size(), 2360u);
    const std::vector<Burst> bursts = FindBursts(s);
    ASSERT_EQ(bursts.size(), 4u);

    struct Expected {
        double hertz, onsetMs;
    };
    const Expected expected[] = {{3000, 0}, {1000, 80}, {2000, 161}, {1500, 245}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Burst& b = bursts[i];
        SCOPED_TRACE("burst " + std::to_string(i));
        EXPECT_NEAR(Ms(b.begin), expected[i].onsetMs, 1.5);
        EXPECT_NEAR(DominantHertz(s, b.begin, b.end), expected[i].hertz, 20);
        ASSERT_GT(b.loudEnd, b.loudBegin);
        EXPECT_LT(Ms(b.loudBegin - b.begin), 5.0) << "rise";
        if (i < 3) {
            EXPECT_NEAR(Ms(b.loudEnd - b.loudBegin), 50, 6) << "near full scale";
            EXPECT_LT(Ms(b.end - b.loudEnd), 10.0) << "decay";
        }
    }
}

TEST_F(AlarmWaveTest, LastBurstIsCutOffByTheEndOfTheData) {
    const std::vector<int> s = Samples();
    const std::vector<Burst> bursts = FindBursts(s);
    ASSERT_EQ(bursts.size(), 4u);
    // Still loud within its final period: the data ends before the burst could decay.
    EXPECT_EQ(bursts[3].end, s.size());
    EXPECT_GE(bursts[3].loudEnd + 8, s.size());
}

TEST_F(AlarmWaveTest, BurstsAreSeparatedByExactSilence) {
    const std::vector<int> s = Samples();
    const std::vector<Burst> bursts = FindBursts(s);
    ASSERT_EQ(bursts.size(), 4u);
    for (std::size_t i = 0; i + 1 < bursts.size(); ++i) {
        EXPECT_GE(Ms(bursts[i + 1].begin - bursts[i].end), 8.0) << "after burst " << i;
        for (std::size_t j = bursts[i].end; j < bursts[i + 1].begin; ++j) {
            ASSERT_EQ(s[j], 128) << "sample " << j;
        }
    }
}

}  // namespace
}  // namespace pelmar
