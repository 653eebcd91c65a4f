// The kind table's controls mapped onto the panel's.
#include "app/kind_controls.h"

#include "panel/control_ids.h"

namespace pelmar {

// Works out which panel controls to disable for a device kind. DisabledControls looks up the
// kind's row and passes each control listed there as lacking through this switch, keeping the
// row's order.
int ControlId(KindControl control) {
    switch (control) {
        case KindControl::Voice:
            return IDC_VOICE;
        case KindControl::LogInterval:
            return IDC_LOG_INTERVAL;
        case KindControl::Clicks:
            return IDC_CLICKS;
        case KindControl::Backlight:
            return IDC_BACKLIGHT;
        case KindControl::WriteLog:
            return IDC_WRITE_LOG;
        case KindControl::ClearLog:
            return IDC_CLEAR_LOG;
        case KindControl::LogCount:
            return IDC_LOG_COUNT;
        case KindControl::Hour:
            return IDC_HOUR;
        case KindControl::Minute:
            return IDC_MINUTE;
        case KindControl::Day:
            return IDC_DAY;
        case KindControl::Month:
            return IDC_MONTH;
        case KindControl::Year:
            return IDC_YEAR;
        case KindControl::SubtractBg:
            return IDC_SUBTRACT_BG;
    }
    // Reached only by a value that no case names. DisabledControls would append this 0 like any
    // other identifier, so a new KindControl needs its own case above.
    return 0;
}

std::vector<int> DisabledControls(int kind) {
    std::vector<int> ids;
    // A kind without a row leaves the list empty.
    if (const KindRow* row = KindRowOf(kind)) {
        for (const KindControl control : row->lacking) ids.push_back(ControlId(control));
    }
    return ids;
}

}  // namespace pelmar
