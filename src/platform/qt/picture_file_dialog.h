// The save dialog in which the operator names the chart's picture.
#pragma once

#include <QString>

class QWidget;

namespace pelmar {

// Qt's save dialog titled `title`, in the user's documents folder (the home folder where
// there is none) with `fileName` proposed, PNG files shown; it asks before replacing a file.
// The path chosen, or empty when the operator cancelled.
QString ChoosePictureFile(QWidget* parent, const QString& title, const QString& fileName);

}  // namespace pelmar
