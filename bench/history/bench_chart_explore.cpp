// What the chart controller costs as the operator uses it: a tick at each span over a day's
// history (the chart laid out afresh from the history as the peer, the stream without a chart
// as the floor), a zoom's and a pan's redraw of a day, and a week's or a month's record read
// back and laid out whole, with the peak resident memory it took.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_files.h"
#include "history/chart_controller.h"
#include "history/record_reader.h"
#include "panel/record_line.h"

namespace {

using namespace pelmar::history;
using std::chrono::seconds;

constexpr long kDay = 86'400;

Sample SampleAt(long second) {
    return pelmar::bench::PollAt(second);
}

// A chart window's area as it opens, always on screen.
class Area : public ChartSurface {
public:
    bool Showing() const override { return true; }
    bool Measure(int& width, int& height, ChartMetrics& metrics) const override {
        width = 640;
        height = 360;
        metrics = ChartMetrics{7, 15};
        return true;
    }
    void Repaint() override { ++paints; }
    void Describe(const std::string& summary) override { benchmark::DoNotOptimize(summary); }
    long paints = 0;
};

ChartSpan SpanOf(const benchmark::State& state) {
    return state.range(0) <= 600    ? ChartSpan::TenMinutes
           : state.range(0) <= 3600 ? ChartSpan::OneHour
                                    : ChartSpan::OneDay;
}

const FixedTimeZone kZone(seconds(3600));

// The floor: a tick's sample into the stream with no chart open.
void BM_TickNoChart(benchmark::State& state) {
    SampleStream stream;
    long second = 0;
    for (; second < kDay; ++second) stream.Take(SampleAt(second));
    for (auto _ : state) stream.Take(SampleAt(second++));
}

// The peer: the chart laid out afresh from the history at every tick, as it was before the
// columns were kept.
void BM_TickLayoutAfresh(benchmark::State& state) {
    SampleStream stream;
    long second = 0;
    for (; second < kDay; ++second) stream.Take(SampleAt(second));
    const ChartSpan span = SpanOf(state);
    for (auto _ : state) {
        stream.Take(SampleAt(second++));
        benchmark::DoNotOptimize(LayOutChart(stream.History(), span, 640, 360, {7, 15}, kZone));
    }
}

// The controller following the live end: the new sample into its kept column, the layout
// made from the columns.
void BM_TickController(benchmark::State& state) {
    SampleStream stream;
    long second = 0;
    for (; second < kDay; ++second) stream.Take(SampleAt(second));
    Area area;
    ChartController chart(stream, area, kZone);
    chart.Open();
    chart.SetSpan(SpanOf(state));
    for (auto _ : state) stream.Take(SampleAt(second++));
    state.counters["paints_per_tick"] =
        benchmark::Counter(static_cast<double>(area.paints), benchmark::Counter::kAvgIterations);
}

// A zoom in and out again about a pixel of a day's chart, or a drag back and forth: each
// step is one redraw (the columns of the moved view made from the history, then laid out).
struct ADayOnScreen {
    ADayOnScreen() {
        for (long second = 0; second < kDay; ++second) stream.Take(SampleAt(second));
        chart.Open();
        chart.SetSpan(ChartSpan::OneDay);
    }
    SampleStream stream;
    Area area;
    ChartController chart{stream, area, kZone};
};

void BM_ZoomRedrawOfADay(benchmark::State& state) {
    ADayOnScreen day;
    ChartController& chart = day.chart;
    chart.ZoomAt(kZoomStepIn, 200);
    const int x = chart.Layout().plot.left + chart.Layout().plot.width / 3;
    bool in = true;
    for (auto _ : state) {
        chart.ZoomAt(in ? kZoomStepIn : kZoomStepOut, x);
        in = !in;
    }
}

void BM_PanRedrawOfADay(benchmark::State& state) {
    ADayOnScreen day;
    ChartController& chart = day.chart;
    chart.ZoomAt(0.5, -1);
    int dx = 40;
    for (auto _ : state) {
        chart.DragBy(dx);
        dx = -dx;
    }
}

// A record of `lines` polls a second apart, in the text the record writes, written to a file
// line by line, so making it leaves no trace in the resident peak.
bool WriteRecord(std::FILE* out, long lines) {
    pelmar::MeterIdentity identity;
    identity.serial = 123'456;
    identity.kind = 4;
    bool ok = std::fputs(pelmar::RecordHeader().c_str(), out) >= 0;
    for (long i = 0; i < lines && ok; ++i) {
        const Sample s = SampleAt(i);
        const std::string line = pelmar::RecordLine(s, pelmar::LocalInstantOf(s.time), identity);
        ok = std::fputs(line.c_str(), out) >= 0;
    }
    return ok;
}

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A record opened for viewing: the file's bytes fed to the reader a mebibyte at a time, its
// samples into a stream of that capacity, a chart controller on it zoomed out to the whole
// record. The peak resident memory is the process's own high mark: run one length per
// process (a --benchmark_filter) for its figure.
void BM_OpenRecordWhole(benchmark::State& state) {
    const long lines = state.range(0);
    const pelmar::bench::TempFile file("bench_chart_record",
                                       [&](std::FILE* out) { return WriteRecord(out, lines); });
    if (!file.Ok()) {
        state.SkipWithError("cannot write the record's file");
        return;
    }
    const long before = PeakResidentKiB();
    std::size_t samples = 0;
    using Steady = std::chrono::steady_clock;
    Steady::duration reading{}, filling{}, charting{};
    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        std::FILE* in = std::fopen(file.Path().c_str(), "rb");
        if (in == nullptr) {
            state.SkipWithError("cannot read the record's file");
            return;
        }
        RecordReader reader;
        std::fseek(in, 0, SEEK_END);
        reader.ExpectBytes(static_cast<std::uint64_t>(std::ftell(in)));
        std::fseek(in, 0, SEEK_SET);
        std::vector<char> chunk(std::size_t{1} << 20);
        std::size_t n;
        while ((n = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
            reader.Feed(std::string_view(chunk.data(), n));
        }
        std::fclose(in);
        reader.Finish();
        const Steady::time_point read = Steady::now();
        SampleStream stream(reader.Samples().Size());
        stream.Reserve(reader.Samples().Size());
        reader.Samples().ForEach(0, [&](const Sample& s) { stream.Take(s); });
        const Steady::time_point filled = Steady::now();
        Area area;
        ChartController chart(stream, area, kZone);
        chart.Open();
        chart.ZoomAt(1e6, -1);
        samples = chart.Layout().figures.count;
        benchmark::DoNotOptimize(chart.Layout().lines.data());
        reading += read - start;
        filling += filled - read;
        charting += Steady::now() - filled;
    }
    const auto ms = [&](Steady::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["read_ms"] = ms(reading);
    state.counters["fill_ms"] = ms(filling);
    state.counters["chart_ms"] = ms(charting);
    if (samples != static_cast<std::size_t>(lines)) {
        state.SkipWithError("the whole record is not in the chart");
        return;
    }
    const long peak = PeakResidentKiB();
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(lines),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["rss_before_MB"] = static_cast<double>(before) / 1024.0;
    state.counters["rss_bytes_per_sample"] =
        static_cast<double>(peak - before) * 1024.0 / static_cast<double>(lines);
}

void Spans(benchmark::internal::Benchmark* b) {
    b->Arg(600)->Arg(3600)->Arg(kDay)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_TickNoChart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickLayoutAfresh)->Apply(Spans);
BENCHMARK(BM_TickController)->Apply(Spans);
BENCHMARK(BM_ZoomRedrawOfADay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanRedrawOfADay)->Unit(benchmark::kMillisecond);
// An hour (the smoke run's), a week and thirty days of polls.
BENCHMARK(BM_OpenRecordWhole)
    ->Arg(3'600)
    ->Arg(604'800)
    ->Arg(2'592'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
