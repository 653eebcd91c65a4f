// The chart's primitives drawn with QPainter, and the window's font measured for the layout.
#pragma once

#include <QFont>
#include <QPainter>

#include "history/chart_layout.h"

namespace pelmar {

history::ChartMetrics ChartMetricsOf(const QFont& font);

// Draws the layout as it is: rectangles, then lines, then texts; nothing of its own.
void PaintChart(QPainter& painter, const history::ChartLayout& layout);

}  // namespace pelmar
