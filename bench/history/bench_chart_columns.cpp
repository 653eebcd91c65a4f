// What a tick costs the chart over a full day's history (86,400 samples) at each span:
// the whole layout made afresh, the pixel columns and the span's figures made afresh from the
// history, and the same columns kept from tick to tick, where only the new sample's column
// changes. Each iteration is one tick: a sample appended, then the chart brought up to date.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_files.h"
#include "history/chart_layout.h"
#include "history/column_cache.h"
#include "history/sample_history.h"
#include "history/span_figures.h"

namespace {

using namespace pelmar::history;
using std::chrono::seconds;

constexpr int kPlotWidth = 560;  // the plot of a chart window as it opens
constexpr int kDay = 86'400;

Sample SampleAt(long second) {
    return pelmar::bench::PollAt(second);
}

std::chrono::seconds SpanOf(const benchmark::State& state) {
    return seconds(state.range(0));
}

ChartSpan ChartSpanOf(std::chrono::seconds span) {
    return span <= seconds(600)    ? ChartSpan::TenMinutes
           : span <= seconds(3600) ? ChartSpan::OneHour
                                   : ChartSpan::OneDay;
}

// The peer: the whole layout made anew at every tick from the history.
void BM_TickTodaysLayout(benchmark::State& state) {
    SampleHistory history;
    long second = 0;
    for (; second < kDay; ++second) history.Append(SampleAt(second));
    const FixedTimeZone zone(seconds(3600));
    const ChartSpan span = ChartSpanOf(SpanOf(state));
    for (auto _ : state) {
        history.Append(SampleAt(second++));
        benchmark::DoNotOptimize(LayOutChart(history, span, 640, 360, ChartMetrics(), zone));
    }
}

// The columns and figures made afresh: a walk over every sample of the span.
void BM_TickColumnsRecomputed(benchmark::State& state) {
    SampleHistory history;
    long second = 0;
    for (; second < kDay; ++second) history.Append(SampleAt(second));
    const ColumnGrid grid = ColumnGrid::Of(1, SpanOf(state), kPlotWidth);
    for (auto _ : state) {
        const Sample s = SampleAt(second++);
        history.Append(s);
        const long long end = grid.ColumnOf(s.time);
        const std::vector<ColumnRange> columns = RecomputeColumns(history, grid, end);
        const auto from =
            std::chrono::system_clock::time_point((end - kPlotWidth + 1) * grid.columnLength);
        benchmark::DoNotOptimize(columns.data());
        benchmark::DoNotOptimize(FiguresOf(history, 1, from, s.time));
    }
}

// The columns kept: the new sample into its column, the figures added up over the columns.
void BM_TickColumnsKept(benchmark::State& state) {
    SampleHistory history;
    const ColumnGrid grid = ColumnGrid::Of(1, SpanOf(state), kPlotWidth);
    ColumnCache cache(grid);
    long second = 0;
    for (; second < kDay; ++second) {
        history.Append(SampleAt(second));
        cache.Append(SampleAt(second));
    }
    for (auto _ : state) {
        const Sample s = SampleAt(second++);
        history.Append(s);
        cache.Append(s);
        benchmark::DoNotOptimize(FiguresOf(cache));
    }
}

// The columns made once for a view the operator moved to: what a zoom or a pan costs before
// it is drawn.
void BM_ColumnsOfAMovedView(benchmark::State& state) {
    SampleHistory history;
    for (long second = 0; second < kDay; ++second) history.Append(SampleAt(second));
    const ColumnGrid grid = ColumnGrid::Of(1, SpanOf(state), kPlotWidth);
    const long long end = grid.ColumnOf(history.Newest().time) - kPlotWidth / 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RecomputeColumns(history, grid, end).data());
    }
}

void Spans(benchmark::internal::Benchmark* b) {
    b->Arg(600)->Arg(3600)->Arg(kDay)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_TickTodaysLayout)->Apply(Spans);
BENCHMARK(BM_TickColumnsRecomputed)->Apply(Spans);
BENCHMARK(BM_TickColumnsKept)->Apply(Spans);
BENCHMARK(BM_ColumnsOfAMovedView)->Apply(Spans);

}  // namespace

BENCHMARK_MAIN();
