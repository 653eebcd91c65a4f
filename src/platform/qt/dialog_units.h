// Dialog units to pixels: a horizontal unit is a quarter of the dialog font's average
// character width, a vertical unit an eighth of its character height.
#pragma once

#include <QFont>
#include <QRect>

namespace pelmar {

struct BaseUnits {
    int x = 0;  // average character width, pixels
    int y = 0;  // character height, pixels
};

// The average width is that of the 52 Latin letters divided by 52 and rounded, as the
// dialog manager has always measured it.
BaseUnits BaseUnitsOf(const QFont& font);

// Each edge is mapped on its own, so controls that touch in dialog units still touch.
QRect MapDialogRect(const BaseUnits& units, int x, int y, int width, int height);

// a * b / c rounded to the nearest integer, halves away from zero; 0 when c is 0.
int MulDiv(int a, int b, int c);

}  // namespace pelmar
