// Dialog unit conversion from the dialog font's real metrics.
#include "platform/qt/dialog_units.h"

#include <QFontMetrics>
#include <QString>

#include <cstdint>

namespace pelmar {

int MulDiv(int a, int b, int c) {
    if (c == 0) return 0;
    // The product is taken in 64 bits, since two ints multiplied can overflow before the division
    // brings them back into range.
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    // Division truncates toward zero, so half the divisor is added first; for -7 * 1 / 2 that
    // gives (-7 - 1) / 2 = -4.
    const std::int64_t q = ((p < 0) != (c < 0)) ? (p - half) / c : (p + half) / c;
    return static_cast<int>(q);
}

BaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics fm(font);
    const int letters = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters + 26) / 52, fm.height()};
}

QRect MapDialogRect(const BaseUnits& units, int x, int y, int width, int height) {
    const int left = MulDiv(x, units.x, 4);
    const int top = MulDiv(y, units.y, 8);
    const int right = MulDiv(x + width, units.x, 4);
    const int bottom = MulDiv(y + height, units.y, 8);
    // Size depends on position: at 7 pixels per base unit, x 2 and width 1 give edges 4 and 5.
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace pelmar
