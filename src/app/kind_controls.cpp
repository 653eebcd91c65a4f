// Which controls a device kind lacks.
#include "app/kind_controls.h"

#include "panel/control_ids.h"

namespace pelmar {

namespace {

// Kinds 1 and 7 have no log, no voice, no clicks, no backlight and no settable clock
// fields; the set-clock button and the separators stay.
constexpr int kWithoutLogAndClock[] = {
    IDC_VOICE,     IDC_LOG_INTERVAL, IDC_CLICKS, IDC_BACKLIGHT, IDC_WRITE_LOG, IDC_CLEAR_LOG,
    IDC_LOG_COUNT, IDC_HOUR,         IDC_MINUTE, IDC_DAY,       IDC_MONTH,     IDC_YEAR,
};
constexpr int kWithoutBacklight[] = {IDC_BACKLIGHT};
constexpr int kWithoutLogWriting[] = {IDC_LOG_INTERVAL, IDC_WRITE_LOG, IDC_BACKLIGHT,
                                      IDC_SUBTRACT_BG};

template <std::size_t N>
constexpr ControlList ListOf(const int (&ids)[N]) {
    return {ids, N};
}

}  // namespace

ControlList DisabledControls(int kind) {
    switch (kind) {
        case 1:
        case 7:
            return ListOf(kWithoutLogAndClock);
        case 5:
            return ListOf(kWithoutBacklight);
        case 6:
            return ListOf(kWithoutLogWriting);
        default:
            return {nullptr, 0};
    }
}

}  // namespace pelmar
