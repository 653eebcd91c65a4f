// A week's and a month's record read back, as the panel writes it (one line a second): from
// memory, from a real file in chunks of a mebibyte, and opened into a chart as --view does.
// The time per line, the heap the samples hold per sample, and the most heap the read held at
// once (counted at the allocator), which with the program's own few megabytes is what
// opening a record keeps resident.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_files.h"
#include "heap_count.h"
#include "history/chart_controller.h"
#include "history/record_load.h"
#include "history/record_reader.h"
#include "panel/record_line.h"
#include "platform/linux/linux_record_bytes.h"

namespace {

using pelmar::history::RecordReader;
using pelmar::history::Sample;

constexpr std::size_t kChunk = 1 << 20;

// A record of `lines` polls a second apart, in the text the record writes; a dose rate that
// wanders about the background, now and then above the threshold.
const std::string& RecordText(long lines) {
    static std::map<long, std::string> texts;
    std::string& text = texts[lines];
    if (!text.empty()) return text;
    pelmar::MeterIdentity identity;
    identity.serial = 123'456;
    identity.kind = 4;
    text = pelmar::RecordHeader();
    text.reserve(static_cast<std::size_t>(lines) * 70);
    const auto start = std::chrono::system_clock::time_point(std::chrono::seconds(1'798'000'000));
    for (long i = 0; i < lines; ++i) {
        Sample s;
        s.time = start + std::chrono::seconds(i);
        s.mode = 1;
        s.value = static_cast<double>(8 + (i * 7919) % 9 + (i % 3600 < 60 ? 40 : 0)) / 100;
        s.threshold = 0.3;
        s.alarm = s.value > s.threshold;
        s.background = 0.11;
        text += pelmar::RecordLine(s, pelmar::LocalInstantOf(s.time), identity);
    }
    return text;
}

// The record written to a file of its own once, removed at the end of the run.
class RecordFile {
public:
    explicit RecordFile(long lines)
        : m_bytes(RecordText(lines).size()), m_file("bench_record", [&](std::FILE* out) {
              const std::string& text = RecordText(lines);
              return std::fwrite(text.data(), 1, text.size(), out) == text.size();
          }) {}
    const std::string& Path() const { return m_file.Path(); }
    bool Ok() const { return m_file.Ok(); }
    std::size_t Bytes() const { return m_bytes; }

private:
    std::size_t m_bytes;
    pelmar::bench::TempFile m_file;
};

// Reads the record `times` over with `feed` (which hands the reader the file's bytes; false
// when it could not), from a reader made room for `bytes`, and states the figures.
template <typename Feed>
void MeasureRead(benchmark::State& state, long lines, std::size_t bytes, Feed&& feed) {
    using pelmar::bench::g_liveBytes;
    using pelmar::bench::g_peakBytes;
    long long held = 0, peak = 0;
    for (auto _ : state) {
        const long long before = g_liveBytes;
        pelmar::bench::MarkPeak();
        RecordReader reader;
        reader.ExpectBytes(bytes);
        if (!feed(reader)) {
            state.SkipWithError("cannot read the record's file");
            return;
        }
        reader.Finish();
        held = g_liveBytes - before;
        peak = g_peakBytes - before;
        if (reader.Samples().Size() != static_cast<std::size_t>(lines) || reader.BadLines() != 0) {
            state.SkipWithError("the record did not read back whole");
            return;
        }
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(lines),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["held_bytes_per_sample"] = static_cast<double>(held) / lines;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

// The record's text already in memory, fed a mebibyte at a time.
void BM_ReadRecordFromMemory(benchmark::State& state) {
    const long lines = state.range(0);
    const std::string_view text = RecordText(lines);
    MeasureRead(state, lines, text.size(), [&](RecordReader& reader) {
        for (std::size_t at = 0; at < text.size(); at += kChunk)
            reader.Feed(text.substr(at, kChunk));
        return true;
    });
}

// The record read from its file by the C library in chunks, as a window opening it would.
void BM_ReadRecordFromFile(benchmark::State& state) {
    const long lines = state.range(0);
    const RecordFile file(lines);
    if (!file.Ok()) {
        state.SkipWithError("cannot write the record's file");
        return;
    }
    MeasureRead(state, lines, file.Bytes(), [&](RecordReader& reader) {
        std::FILE* in = std::fopen(file.Path().c_str(), "rb");
        if (in == nullptr) return false;
        std::vector<char> chunk(kChunk);
        std::size_t n;
        while ((n = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
            reader.Feed(std::string_view(chunk.data(), n));
        }
        std::fclose(in);
        return true;
    });
}

// A surface the chart lays out for: a window's drawing area of a common size.
class Area : public pelmar::history::ChartSurface {
public:
    bool Showing() const override { return true; }
    bool Measure(int& width, int& height, pelmar::history::ChartMetrics&) const override {
        width = 900;
        height = 400;
        return true;
    }
    void Repaint() override {}
    void Describe(const std::string&) override {}
};

// What --view and "Открыть запись…" do: the file read through the platform's byte source
// into a stream of the record's size, then the chart laid out over its last day.
void BM_OpenRecordAndDrawIt(benchmark::State& state) {
    using pelmar::bench::g_liveBytes;
    using pelmar::bench::g_peakBytes;
    const long lines = state.range(0);
    const RecordFile file(lines);
    if (!file.Ok()) {
        state.SkipWithError("cannot write the record's file");
        return;
    }
    long long held = 0, peak = 0;
    for (auto _ : state) {
        const long long before = g_liveBytes;
        pelmar::bench::MarkPeak();
        pelmar::history::LoadedRecord loaded =
            pelmar::history::LoadRecordAt(file.Path(), &pelmar::OpenLinuxRecordBytes);
        if (loaded.stream == nullptr || loaded.samples != static_cast<std::size_t>(lines)) {
            state.SkipWithError("the record did not load whole");
            return;
        }
        Area area;
        pelmar::history::ChartController chart(*loaded.stream, area);
        chart.SetSpan(pelmar::history::ChartSpan::OneDay);
        chart.Relayout();
        benchmark::DoNotOptimize(chart.Layout().figures.count);
        held = g_liveBytes - before;
        peak = g_peakBytes - before;
    }
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(lines),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["held_bytes_per_sample"] = static_cast<double>(held) / lines;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
}

// An hour (the smoke run's), a week and thirty days of polls.
void Lengths(benchmark::internal::Benchmark* b) {
    b->Arg(3'600)->Arg(604'800)->Arg(2'592'000)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ReadRecordFromMemory)->Apply(Lengths);
BENCHMARK(BM_ReadRecordFromFile)->Apply(Lengths);
BENCHMARK(BM_OpenRecordAndDrawIt)->Apply(Lengths);

}  // namespace

BENCHMARK_MAIN();
