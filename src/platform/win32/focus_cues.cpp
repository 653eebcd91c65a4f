// The focus rectangles of the panel stay shown.
#include "platform/win32/focus_cues.h"

namespace pelmar {

WPARAM UiStateChangeKeepingFocus(WPARAM change) {
    const WORD action = LOWORD(change);
    const WORD flags = HIWORD(change);
    if (action == UIS_INITIALIZE) return MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS);
    if (action != UIS_SET || (flags & UISF_HIDEFOCUS) == 0) return change;
    const WORD rest = static_cast<WORD>(flags & ~UISF_HIDEFOCUS);
    return rest == 0 ? 0 : MAKEWPARAM(UIS_SET, rest);
}

}  // namespace pelmar
