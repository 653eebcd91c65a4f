// Command texts, formatted the way the meter's firmware reads them (printf conventions).
#include "device/commands.h"

#include <cstdint>

#include "device/mode_table.h"
#include "device/number_text.h"

namespace pelmar::cmd {

namespace {

// "%u" of an int.
std::string Unsigned(char key, int value) {
    // The cast keeps the bits, so -1 is written as 4294967295.
    return key + FormatUnsigned(static_cast<std::uint32_t>(value));
}

// "%f": six decimals.
std::string Fixed(char key, double value) {
    // Background(0.5) gives "P0.500000".
    return key + FormatFixed(value, 6);
}

// "%02d,%02d," of a date or time command, the first two of its three numbers.
std::string TwoOfThree(char key, int first, int second) {
    // Ends in a comma, so the caller must append the third number and the closing '\r'.
    return key + FormatSigned(first, 2) + ',' + FormatSigned(second, 2) + ',';
}

}  // namespace

std::string LinkOn() {
    return "l1";
}
std::string ExitFirst() {
    return "Z";
}
std::string LinkOff() {
    return "l0";
}
std::string ExitLast() {
    return "a";
}
std::string ResetDose() {
    return "d";
}
std::string ClearLog() {
    return "e";
}
std::string WriteLog() {
    return "V";
}

std::string Background(double countRate) {
    return Fixed('P', countRate);
}
std::string BackgroundZero() {
    // A fixed text with one decimal, whereas Background(0) would give "P0.000000".
    return "P0.0";
}

std::string Date(int year, int month, int day) {
    // Date(24, 3, 7) gives "u24,03,07\r".
    return TwoOfThree('u', year, month) + FormatSigned(day, 2) + '\r';
}

std::string Time(int hour, int minute) {
    // The seconds are a single digit here: Time(9, 5) gives "t09,05,0\r", while Time(9, 5, 0)
    // gives "t09,05,00\r".
    return TwoOfThree('t', hour, minute) + "0\r";
}

std::string Time(int hour, int minute, int second) {
    return TwoOfThree('t', hour, minute) + FormatSigned(second, 2) + '\r';
}

std::string Sound(int sound) {
    // Both sound settings travel in one number: clicks on with voice index 3 is 128 + 3, sent as
    // "O131".
    return Unsigned('O', sound);
}
std::string Backlight(int backlight) {
    return Unsigned('U', backlight);
}
std::string LogInterval(int index) {
    return Unsigned('R', index);
}
std::string Mode(int mode) {
    return Unsigned('S', mode);
}

std::string AlphaThreshold(double value) {
    // The key letter comes from the mode's table row, as for the other four thresholds.
    return Threshold(MODE_ALPHA, value);
}
std::string BetaThreshold(double value) {
    return Threshold(MODE_BETA, value);
}
std::string GammaThreshold(double value) {
    return Threshold(MODE_GAMMA, value);
}
std::string DoseThreshold(double value) {
    return Threshold(MODE_DOSE, value);
}
std::string SearchThreshold(double value) {
    return Threshold(MODE_SEARCH, value);
}

std::string Threshold(int mode, double value) {
    const ModeRow* row = ModeRowOf(mode);
    // Empty rather than a lone key, so a caller can tell that the mode has no command.
    return row != nullptr ? Fixed(row->thresholdCommand, value) : std::string();
}

}  // namespace pelmar::cmd
