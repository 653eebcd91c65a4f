// The focus rectangles of the panel stay shown: what becomes of the system's requests to
// hide them (WM_CHANGEUISTATE).
#pragma once

#include "platform/win32/windows_api.h"

namespace pelmar {

// The WM_CHANGEUISTATE parameter to pass on in place of `change`: the same when it leaves the
// focus rectangles shown, another that keeps them shown, or 0 when nothing is left of it.
// Windows starts a dialog opened by mouse with them hidden (UIS_INITIALIZE) until a key is
// pressed; the panel is worked from the keyboard, so that one becomes a UIS_CLEAR.
WPARAM UiStateChangeKeepingFocus(WPARAM change);

}  // namespace pelmar
