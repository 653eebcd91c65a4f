// The alarm sound as a player sees it: a well-formed RIFF WAVE of the expected layout, and
// four tone bursts measured from the samples themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "res/alarm_sound.h"

namespace pelmar {
namespace {

std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::string Tag(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p), 4);
}

struct Chunk {
    std::string tag;
    std::size_t offset;  // of its body
    std::uint32_t size;  // as its header says
};

// The chunks between [begin, end), each padded to an even size as RIFF requires; false when
// a header or body runs past the end.
bool WalkChunks(const unsigned char* base, std::size_t begin, std::size_t end,
                std::vector<Chunk>& chunks) {
    std::size_t at = begin;
    while (at < end) {
        if (end - at < 8) return false;
        const Chunk chunk{Tag(base + at), at + 8, Le32(base + at + 4)};
        const std::size_t padded = chunk.size + (chunk.size % 2);
        if (padded > end - chunk.offset) return false;
        chunks.push_back(chunk);
        at = chunk.offset + padded;
    }
    return at == end;
}

class AlarmWaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        wave = AlarmWave();
        ASSERT_NE(wave.data, nullptr);
        ASSERT_EQ(wave.size, 2460u);
        ASSERT_EQ(Tag(wave.data), "RIFF");
        ASSERT_EQ(Tag(wave.data + 8), "WAVE");
        ASSERT_TRUE(WalkChunks(wave.data, 12, wave.size, chunks));
    }

    const Chunk* Find(const std::string& tag) const {
        for (const Chunk& c : chunks) {
            if (c.tag == tag) return &c;
        }
        return nullptr;
    }

    std::vector<int> Samples() const {
        const Chunk* data = Find("data");
        std::vector<int> samples;
        if (data != nullptr) {
            samples.assign(wave.data + data->offset, wave.data + data->offset + data->size);
        }
        return samples;
    }

    SoundBytes wave{};
    std::vector<Chunk> chunks;
};

TEST_F(AlarmWaveTest, RiffSizeCoversTheWholeFile) {
    EXPECT_EQ(Le32(wave.data + 4), 2452u);
    EXPECT_EQ(Le32(wave.data + 4), wave.size - 8);
}

TEST_F(AlarmWaveTest, ChunksAreFmtDataThenList) {
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].tag, "fmt ");
    EXPECT_EQ(chunks[0].size, 16u);
    EXPECT_EQ(chunks[1].tag, "data");
    EXPECT_EQ(chunks[1].size, 2360u);
    EXPECT_EQ(chunks[2].tag, "LIST");
    EXPECT_EQ(chunks[2].size, 48u);
}

TEST_F(AlarmWaveTest, FormatIsUnsignedEightBitMonoAt8000Hz) {
    const Chunk* fmt = Find("fmt ");
    ASSERT_NE(fmt, nullptr);
    const unsigned char* f = wave.data + fmt->offset;
    EXPECT_EQ(Le16(f + 0), 1);      // PCM
    EXPECT_EQ(Le16(f + 2), 1);      // channels
    EXPECT_EQ(Le32(f + 4), 8000u);  // samples per second
    EXPECT_EQ(Le32(f + 8), 8000u);  // bytes per second
    EXPECT_EQ(Le16(f + 12), 1);     // block alignment
    EXPECT_EQ(Le16(f + 14), 8);     // bits per sample
}

TEST_F(AlarmWaveTest, ListHoldsInfoTextsThatFillItExactly) {
    const Chunk* list = Find("LIST");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Tag(wave.data + list->offset), "INFO");
    std::vector<Chunk> infos;
    ASSERT_TRUE(WalkChunks(wave.data, list->offset + 4, list->offset + list->size, infos));
    std::vector<std::string> tags;
    for (const Chunk& info : infos) {
        tags.push_back(info.tag);
        ASSERT_GE(info.size, 2u) << info.tag;
        // Each text is zero-terminated, with printable ASCII before the zero.
        const unsigned char* text = wave.data + info.offset;
        EXPECT_EQ(text[info.size - 1], 0) << info.tag;
        for (std::uint32_t i = 0; i + 1 < info.size; ++i) {
            EXPECT_TRUE(text[i] >= 0x20 && text[i] < 0x7F) << info.tag << " byte " << i;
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
