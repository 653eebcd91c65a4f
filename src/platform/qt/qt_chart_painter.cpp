// QPainter over the chart's primitives: one pen or brush per ink and fill, lines of one
// pixel with both ends drawn, texts placed by their top and alignment.
#include "platform/qt/qt_chart_painter.h"

#include <QFontMetrics>

#include "history/chart_palette.h"

namespace pelmar {

namespace {

QColor ColourOf(history::Rgb rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

}  // namespace

history::ChartMetrics ChartMetricsOf(const QFont& font) {
    const QFontMetrics fm(font);
    return history::ChartMetrics{std::max(1, fm.averageCharWidth()), std::max(1, fm.height())};
}

void PaintChart(QPainter& painter, const history::ChartLayout& layout) {
    using history::Align;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const history::ChartRect& r : layout.rects) {
        painter.setBrush(ColourOf(history::RgbOf(r.fill)));
        painter.drawRect(QRect(r.left, r.top, r.width, r.height));
    }
    painter.setBrush(Qt::NoBrush);
    for (const history::ChartLine& l : layout.lines) {
        // A cosmetic pen of width 0 draws both ends, as the layout means them.
        painter.setPen(QPen(ColourOf(history::RgbOf(l.ink)), 0));
        if (l.x1 == l.x2 && l.y1 == l.y2) {
            painter.drawPoint(l.x1, l.y1);
        } else {
            painter.drawLine(l.x1, l.y1, l.x2, l.y2);
        }
    }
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

}  // namespace pelmar
