// Opening the display: where there is none, one plain line and exit status 1 instead of
// Qt's abort.
#pragma once

#include <QApplication>

#include <memory>

#include "app/exit_status.h"

namespace pelmar {

// The application on the display the environment names. Where no window system can be
// reached, says so in one line on stderr and ends the program with kExitNoDisplay; what Qt
// says while it tries is kept back then, and passed on when the display opens.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv);

}  // namespace pelmar
