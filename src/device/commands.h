// The command vocabulary: every text the panel hands to SendCommand, one function (or, for
// the poll's, one constant) each.
// Numbers are written with "." whatever the process locale.
#pragma once

#include <string>

namespace pelmar::cmd {

// "2", written before every read of the status block: a constant, as it goes out every second.
inline constexpr char kPoll[] = "2";
std::string LinkOn();     // "l1", the meter's PC link state to 1
std::string ExitFirst();  // "Z", first of the three closing commands
std::string LinkOff();    // "l0", the PC link state back to 0
std::string ExitLast();   // "a", last of the three closing commands
std::string ResetDose();  // "d"
std::string ClearLog();   // "e"
std::string WriteLog();   // "V", one record into the meter's log

// "P%f": this count rate, per second, becomes the meter's background.
std::string Background(double countRate);
// "P0.0": background zero.
std::string BackgroundZero();

// "u%02d,%02d,%02d\r": the date, year counted from 2000.
std::string Date(int year, int month, int day);
// "t%02d,%02d,0\r": the time of day with the seconds as the fixed text "0".
std::string Time(int hour, int minute);
// "t%02d,%02d,%02d\r"
std::string Time(int hour, int minute, int second);

// "%u" of each: an int goes out as its unsigned 32-bit value.
std::string Sound(int sound);          // "O%u"
std::string Backlight(int backlight);  // "U%u"
std::string LogInterval(int index);    // "R%u"
std::string Mode(int mode);            // "S%u"

// "%f" of each threshold, in its mode's unit (search: counts per minute).
std::string AlphaThreshold(double value);   // "A%f"
std::string BetaThreshold(double value);    // "B%f"
std::string GammaThreshold(double value);   // "C%f"
std::string DoseThreshold(double value);    // "D%f"
std::string SearchThreshold(double value);  // "T%f"

// The threshold command of a mode; empty for a mode outside 0..4, which has none.
std::string Threshold(int mode, double value);

}  // namespace pelmar::cmd
