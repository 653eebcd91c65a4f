// The history of a day: the heap bytes its ring holds after 86,400 samples (counted at the
// allocator, not taken from the ring's own word), and the cost of one append when full.
#include <benchmark/benchmark.h>

#include <chrono>

#include "heap_count.h"
#include "history/sample_history.h"

namespace {

using pelmar::history::Sample;
using pelmar::history::SampleHistory;

Sample SampleAt(int second) {
    Sample s;
    s.time = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000 + second));
    s.mode = 1;
    s.value = 0.1 + (second % 17) * 0.01;
    s.threshold = 0.3;
    s.background = 0.12;
    return s;
}

// A day and an hour of samples into a fresh history: the heap it holds at the end.
void BM_HistoryOfADay(benchmark::State& state) {
    long long held = 0;
    for (auto _ : state) {
        const long long before = pelmar::bench::g_liveBytes;
        SampleHistory history;
        for (int i = 0; i < 86'400 + 3'600; ++i) history.Append(SampleAt(i));
        held = pelmar::bench::g_liveBytes - before;
        benchmark::DoNotOptimize(history.Newest());
    }
    state.counters["heap_bytes"] = static_cast<double>(held);
    state.counters["bytes_per_sample"] = static_cast<double>(held) / 86'400;
}
BENCHMARK(BM_HistoryOfADay)->Unit(benchmark::kMillisecond);

// One tick's append into a full ring.
void BM_AppendToAFullHistory(benchmark::State& state) {
    SampleHistory history;
    for (int i = 0; i < 86'400; ++i) history.Append(SampleAt(i));
    int second = 86'400;
    for (auto _ : state) {
        history.Append(SampleAt(second++));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AppendToAFullHistory);

}  // namespace

BENCHMARK_MAIN();
