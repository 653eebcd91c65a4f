// A week's and a month's record read back, as the panel writes it (one line a second): from
// memory, and from a real file in chunks of a mebibyte. The time per line, the heap the
// samples hold per sample, and the most heap the read held at once (counted at the
// allocator), which with the program's own few megabytes is what opening a record keeps
// resident.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "history/record_reader.h"
#include "panel/record_line.h"

namespace {

std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_peakBytes{0};

}  // namespace

// Every allocation counted, with its size kept in front of the block, and the peak kept.
void* operator new(std::size_t size) {
    void* block = std::malloc(size + alignof(std::max_align_t));
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const long long live = g_liveBytes += static_cast<long long>(size);
    long long peak = g_peakBytes;
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + alignof(std::max_align_t);
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    void* block = static_cast<char*>(p) - alignof(std::max_align_t);
    g_liveBytes -= static_cast<long long>(*static_cast<std::size_t*>(block));
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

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
    pelmar::DeviceState identity;
    identity.m_nSerial = 123'456;
    identity.m_nKind = 4;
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
    explicit RecordFile(long lines) {
        const char* tmp = std::getenv("TMPDIR");
        m_path = std::string(tmp != nullptr ? tmp : "/tmp") + "/bench_record_XXXXXX";
        const int fd = mkstemp(m_path.data());
        if (fd < 0) return;
        const std::string& text = RecordText(lines);
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = write(fd, text.data() + written, text.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        close(fd);
        m_ok = written == text.size();
        m_bytes = written;
    }
    ~RecordFile() {
        if (!m_path.empty()) std::remove(m_path.c_str());
    }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    const std::string& Path() const { return m_path; }
    bool Ok() const { return m_ok; }
    std::size_t Bytes() const { return m_bytes; }

private:
    std::string m_path;
    bool m_ok = false;
    std::size_t m_bytes = 0;
};

void Report(benchmark::State& state, const RecordReader& reader, long lines, long long heldBytes,
            long long peakBytes) {
    if (reader.Samples().Size() != static_cast<std::size_t>(lines) || reader.BadLines() != 0) {
        state.SkipWithError("the record did not read back whole");
        return;
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(lines),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["held_bytes_per_sample"] = static_cast<double>(heldBytes) / lines;
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / 1e6;
}

// The record's text already in memory, fed a mebibyte at a time.
void BM_ReadRecordFromMemory(benchmark::State& state) {
    const long lines = state.range(0);
    const std::string& text = RecordText(lines);
    long long held = 0, peak = 0;
    for (auto _ : state) {
        const long long before = g_liveBytes;
        g_peakBytes = before;
        RecordReader reader;
        reader.ExpectBytes(text.size());
        for (std::size_t at = 0; at < text.size(); at += kChunk) {
            reader.Feed(std::string_view(text).substr(at, kChunk));
        }
        reader.Finish();
        held = g_liveBytes - before;
        peak = g_peakBytes - before;
        state.PauseTiming();
        Report(state, reader, lines, held, peak);
        state.ResumeTiming();
    }
}

// The record read from its file by the C library in chunks, as a window opening it would.
void BM_ReadRecordFromFile(benchmark::State& state) {
    const long lines = state.range(0);
    const RecordFile file(lines);
    if (!file.Ok()) {
        state.SkipWithError("cannot write the record's file");
        return;
    }
    long long held = 0, peak = 0;
    for (auto _ : state) {
        const long long before = g_liveBytes;
        g_peakBytes = before;
        RecordReader reader;
        reader.ExpectBytes(file.Bytes());
        std::FILE* in = std::fopen(file.Path().c_str(), "rb");
        if (in == nullptr) {
            state.SkipWithError("cannot open the record's file");
            return;
        }
        {
            std::vector<char> chunk(kChunk);
            std::size_t n;
            while ((n = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
                reader.Feed(std::string_view(chunk.data(), n));
            }
        }
        std::fclose(in);
        reader.Finish();
        held = g_liveBytes - before;
        peak = g_peakBytes - before;
        state.PauseTiming();
        Report(state, reader, lines, held, peak);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(RecordText(lines).size()) / 1e6;
}

// An hour (the smoke run's), a week and thirty days of polls.
void Lengths(benchmark::internal::Benchmark* b) {
    b->Arg(3'600)->Arg(604'800)->Arg(2'592'000)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ReadRecordFromMemory)->Apply(Lengths);
BENCHMARK(BM_ReadRecordFromFile)->Apply(Lengths);

}  // namespace

BENCHMARK_MAIN();
