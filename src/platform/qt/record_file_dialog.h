// The save dialog in which the operator names the record's file.
#pragma once

#include <string>

class QWidget;

namespace pelmar {

// Qt's save dialog titled "Записывать в файл", in the user's documents folder (the home
// folder where there is none) with `fileName` proposed, CSV files shown. An existing file is
// not questioned: the record appends to it. The path chosen in the file system's encoding,
// or empty when the operator cancelled.
std::string ChooseRecordFile(QWidget* parent, const std::string& fileName);

}  // namespace pelmar
