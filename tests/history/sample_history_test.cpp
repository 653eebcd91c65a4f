// The ring of samples: every field comes back as it went in, oldest first, the oldest going
// once the ring is full, and the memory bound holds after a day and more of appends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "history/sample_history.h"

namespace pelmar::history {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

Sample At(int second, double value = 0) {
    Sample s;
    s.time = system_clock::time_point(seconds(1'700'000'000 + second));
    s.value = value;
    return s;
}

TEST(SampleHistory, KeepsEveryFieldOfASample) {
    SampleHistory history;
    Sample s;
    s.time = system_clock::time_point(system_clock::duration(1'234'567'891'234));
    s.mode = 3;
    s.value = 0.8125;
    s.threshold = 100;
    s.alarm = true;
    s.background = -0.75;
    history.Append(s);
    ASSERT_EQ(history.Size(), 1u);
    const Sample back = history[0];
    EXPECT_EQ(back.time, s.time);
    EXPECT_EQ(back.mode, 3);
    EXPECT_EQ(back.value, 0.8125);
    EXPECT_EQ(back.threshold, 100);
    EXPECT_TRUE(back.alarm);
    EXPECT_EQ(back.background, -0.75);
}

TEST(SampleHistory, KeepsAModeOutsideTheTable) {
    SampleHistory history;
    Sample s = At(0);
    s.mode = -2'000'000'000;
    history.Append(s);
    EXPECT_EQ(history[0].mode, -2'000'000'000);
}

TEST(SampleHistory, OldestFirstAndTheOldestGoesWhenFull) {
    const struct {
        const char* what;
        int appended;
        std::size_t size;
        int oldest;  // the value of the oldest kept; values count from 0
    } cases[] = {
        {"empty", 0, 0, -1},       {"one", 1, 1, 0},           {"below capacity", 4, 4, 0},
        {"exactly full", 5, 5, 0}, {"one past full", 6, 5, 1}, {"many times round", 23, 5, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SampleHistory history(5);
        for (int i = 0; i < c.appended; ++i) history.Append(At(i, i));
        EXPECT_EQ(history.Size(), c.size);
        EXPECT_EQ(history.Appended(), static_cast<std::uint64_t>(c.appended));
        for (std::size_t i = 0; i < history.Size(); ++i) {
            EXPECT_EQ(history[i].value, c.oldest + static_cast<double>(i)) << "index " << i;
            EXPECT_EQ(history.TimeAt(i), history[i].time) << "index " << i;
        }
        // The straight walk gives the same samples in the same order, from any index on.
        for (std::size_t first = 0; first <= history.Size(); ++first) {
            std::vector<double> walked;
            history.ForEach(first, [&](const Sample& s) { walked.push_back(s.value); });
            ASSERT_EQ(walked.size(), history.Size() - first) << "from " << first;
            for (std::size_t k = 0; k < walked.size(); ++k) {
                EXPECT_EQ(walked[k], history[first + k].value) << "from " << first;
            }
        }
        if (!history.Empty()) {
            EXPECT_EQ(history.Newest().value, c.appended - 1);
        }
    }
}

TEST(SampleHistory, HoldsADayAtOnePollASecond) {
    EXPECT_GE(kHistoryCapacity, 24u * 60 * 60);
    EXPECT_EQ(SampleHistory().Capacity(), kHistoryCapacity);
}

// The ring is never left to grow past its capacity, however it is fed.
TEST(SampleHistory, MemoryStaysWithinItsBound) {
    SampleHistory history;
    std::size_t most = 0;
    for (int i = 0; i < 100'000; ++i) {
        history.Append(At(i, i));
        if (history.ReservedBytes() > most) most = history.ReservedBytes();
    }
    EXPECT_EQ(most, kHistoryCapacity * SampleHistory::kBytesPerSample);
    EXPECT_LT(most, 4'000'000u);
    EXPECT_EQ(history[0].value, 100'000 - static_cast<double>(kHistoryCapacity));
}

TEST(SampleHistory, AShortSessionReservesLittle) {
    SampleHistory history;
    for (int i = 0; i < 10; ++i) history.Append(At(i));
    EXPECT_LT(history.ReservedBytes(), 64u * 1024);
}

// A ring reserved for a record's samples holds them in one block that filling never moves,
// and a reserve beyond the capacity stays within the bound.
TEST(SampleHistory, AReserveIsOneBlockWithinTheCapacity) {
    SampleHistory history(5000);
    history.Reserve(5000);
    EXPECT_EQ(history.ReservedBytes(), 5000u * SampleHistory::kBytesPerSample);
    for (int i = 0; i < 6000; ++i) history.Append(At(i, i));
    EXPECT_EQ(history.ReservedBytes(), 5000u * SampleHistory::kBytesPerSample);
    EXPECT_EQ(history[0].value, 1000);
    EXPECT_EQ(history.Newest().value, 5999);
    SampleHistory small(100);
    small.Reserve(1'000'000);
    EXPECT_EQ(small.ReservedBytes(), 100u * SampleHistory::kBytesPerSample);
}

}  // namespace
}  // namespace pelmar::history
