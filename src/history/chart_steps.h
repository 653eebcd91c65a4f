// LayOutChart's steps, each a function a test can call: the span's samples, the value scale,
// the plot's place, one column per pixel, the alarms, the axes, the threshold, the reading,
// the frame and figures, the summary. They share one ChartWork, in this order.
#pragma once

#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "history/chart_layout.h"
#include "history/column_cache.h"
#include "history/log_scale.h"

namespace pelmar::history {

// One pixel column of the plot: the range of its samples in the axis' unit.
struct ChartColumn {
    bool any = false;
    bool breakBefore = false;  // no line from the previous drawn sample to this column's first
    bool alarm = false;
    double low = 0, high = 0, first = 0, last = 0, threshold = 0;
    std::chrono::system_clock::time_point alarmFrom, alarmTo;
};

// The samples of the chart: those of the newest sample's mode with times in the span.
struct ChartSelection {
    std::size_t first = 0;  // the oldest index that may lie in the span
    int mode = 0;
    std::chrono::system_clock::time_point start, end;
    ChartFigures figures;  // in the base unit
    double threshold = 0;  // the highest of the span's thresholds
};

struct ValueScale {
    double low = 0, high = 1, step = 1;  // in the axis' unit
    int decimals = 0;
    int top = 0, bottom = 0;  // pixel rows of high and low
    // In decades instead: the rows come from the log axis, a value in the axis' unit times
    // the divisor being the base-unit value it places.
    bool log = false;
    LogScale logAxis;
    double divisor = 1;

    // Tick i of 0..Ticks(), from the low end up (the linear axis).
    long long Ticks() const { return std::llround((high - low) / step); }
    double Tick(long long i) const { return low + static_cast<double>(i) * step; }
    int Y(double axisValue) const;
    bool Contains(double axisValue) const;
};

// A label of the value axis, at a value in the axis' unit.
struct AxisLabel {
    double value;
    std::string text;
};

// What the steps hand on to each other while one layout is made.
struct ChartWork {
    // Starts the layout: its size, the background, the rows of the plot.
    ChartWork(ChartLayout& layout, ChartSpan span, int width, int height,
              const ChartMetrics& metrics, const TimeZone& zone);
    ChartWork(ChartLayout& layout, std::chrono::system_clock::duration length, int width,
              int height, const ChartMetrics& metrics, const TimeZone& zone);

    void Line(int x1, int y1, int x2, int y2, Ink ink) {
        out.lines.push_back({x1, y1, x2, y2, ink});
    }
    void Text(int x, int y, Align a, std::string t) {
        out.texts.push_back({x, y, a, std::move(t)});
    }
    // A figure in the axis' unit as the readout writes it, with that unit.
    std::string Figure(double value) const;
    // The plot's column of an instant, clamped to the plot, as a window pixel.
    int X(std::chrono::system_clock::time_point when) const;

    ChartLayout& out;
    ChartMetrics m;  // a copy: two ints, and a step may outlive the caller's temporary
    const TimeZone& zone;
    std::chrono::system_clock::duration length;  // the view's, as the operator chose it
    bool log = false;
    int cursorColumn = -1;
    int top = 0, bottom = 0, plotHeight = 0;
    ChartSelection sel;
    double background = 0;  // the newest of the view, in the base unit
    double lowestThreshold = 0;
    ValueScale v;
    std::vector<AxisLabel> labels;
    std::size_t unitCount = 1;
    bool thresholdShown = false;
    const ChartColumns* source = nullptr;  // the columns drawn, when laid out over kept ones
    std::size_t sourceOffset = 0;          // of the plot's first column among them
    std::vector<ChartColumn> columns;
    std::vector<std::size_t> filled;  // the columns that hold samples
    std::vector<std::string> periods;
};

ChartSelection SelectSpan(const SampleHistory& history, ChartSpan span);
// The figures, the thresholds and the background of the columns, as SelectSpan's.
void SelectTheColumns(ChartWork& w, const ChartColumns& columns);
void LayOutNoData(ChartWork& w);
void ScaleTheValues(ChartWork& w);
void PlaceThePlot(ChartWork& w);
// The columns for the plot's width made from the history (the selection's mode and end).
void FillTheColumns(ChartWork& w, const SampleHistory& history);
// The columns given, in the axis' unit; the newest of them where there are more than fit.
void TakeTheColumns(ChartWork& w, const ChartColumns& columns);
void ShadeTheAlarms(ChartWork& w);
void DrawTheAxes(ChartWork& w);
void DrawTheThreshold(ChartWork& w);
void DrawTheReading(ChartWork& w);
void DrawTheCursor(ChartWork& w);
void DrawTheFrameAndFigures(ChartWork& w);
void WriteTheSummary(ChartWork& w);

}  // namespace pelmar::history
