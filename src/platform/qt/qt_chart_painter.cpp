// QPainter over the chart's primitives: one pen or brush per ink and fill, lines of one
// pixel with both ends drawn, texts placed by their top and alignment, the cursor on top.
#include "platform/qt/qt_chart_painter.h"

#include <QFontMetrics>
#include <QLine>
#include <QVector>

#include <algorithm>

#include "history/chart_palette.h"

namespace pelmar {

namespace {

QColor ColourOf(history::Rgb rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

template <typename Pick>
void PaintRects(QPainter& painter, const history::ChartLayout& layout, Pick pick) {
    painter.setPen(Qt::NoPen);
    for (const history::ChartRect& r : layout.rects) {
        if (!pick(r.fill)) continue;
        painter.setBrush(ColourOf(history::RgbOf(r.fill)));
        painter.drawRect(QRect(r.left, r.top, r.width, r.height));
    }
    painter.setBrush(Qt::NoBrush);
}

// Lines of one ink come in runs: each run goes to the painter in one call, its points (lines
// whose ends meet) in another. A cosmetic pen draws both ends, as the layout means them.
template <typename Pick>
void PaintLines(QPainter& painter, const history::ChartLayout& layout, Pick pick) {
    QVector<QLine> lines;
    QVector<QPoint> points;
    const auto flush = [&](history::Ink ink) {
        if (lines.isEmpty() && points.isEmpty()) return;
        painter.setPen(QPen(ColourOf(history::RgbOf(ink)), 0));
        if (!lines.isEmpty()) painter.drawLines(lines);
        if (!points.isEmpty()) painter.drawPoints(points.data(), static_cast<int>(points.size()));
        lines.clear();
        points.clear();
    };
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const history::ChartLine& l = layout.lines[i];
        if (!pick(l.ink)) continue;
        if (l.x1 == l.x2 && l.y1 == l.y2) {
            points.append(QPoint(l.x1, l.y1));
        } else {
            lines.append(QLine(l.x1, l.y1, l.x2, l.y2));
        }
        if (i + 1 == layout.lines.size() || layout.lines[i + 1].ink != l.ink) flush(l.ink);
    }
}

void PaintTexts(QPainter& painter, const history::ChartLayout& layout) {
    using history::Align;
    const QFontMetrics fm(painter.font());
    painter.setPen(ColourOf(history::kTextRgb));
    for (const history::ChartText& t : layout.texts) {
        const QString text = QString::fromUtf8(t.text.data(), static_cast<int>(t.text.size()));
        const int width = fm.horizontalAdvance(text);
        int x = t.x;
        if (t.align == Align::Centre) x -= width / 2;
        if (t.align == Align::Right) x -= width;
        painter.drawText(x, t.y + fm.ascent(), text);
    }
}

}  // namespace

// The layout sizes its texts by a character count: the face's average alone (weighted to
// lower-case Latin) leaves the chart's digits and Cyrillic too little room, so the mean
// width of a text such as the chart's own counts where it is larger (as pelmar.exe measures).
history::ChartMetrics ChartMetricsOf(const QFont& font) {
    const QFontMetrics fm(font);
    const QString sample = QStringLiteral("16:02:03–16:04:23, 0.10–0.15 мкЗв/ч, Нет данных");
    const int mean = (fm.horizontalAdvance(sample) + sample.size() - 1) / sample.size();
    return history::ChartMetrics{std::max({1, fm.averageCharWidth(), mean}),
                                 std::max(1, fm.height())};
}

// Rectangles, then lines, then texts; the cursor (its line, then its label's box) goes over
// the reading, so its reading stays legible wherever it stands.
void PaintChart(QPainter& painter, const history::ChartLayout& layout) {
    using history::Fill;
    using history::Ink;
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintRects(painter, layout, [](Fill f) { return f != Fill::CursorLabel; });
    PaintLines(painter, layout, [](Ink i) { return i != Ink::Cursor; });
    PaintLines(painter, layout, [](Ink i) { return i == Ink::Cursor; });
    PaintRects(painter, layout, [](Fill f) { return f == Fill::CursorLabel; });
    PaintTexts(painter, layout);
}

}  // namespace pelmar
