// The names a screen reader speaks for the panel's fields. Windows names an edit or a list
// by the static text before it in the template, and here the labels follow their fields, so
// each control is given its name from the template through MSAA's Dynamic Annotation.
#pragma once

#include "platform/win32/windows_api.h"
// After windows.h, on which it builds.
#include <oleacc.h>

#include <vector>

#include "res/dialog_template.h"

namespace pelmar {

// How the annotation service is reached, as a table, so a test can stand in for it.
struct Win32AccessibilityApi {
    // A new reference to the service, or a failure when there is none.
    HRESULT (*createPropServices)(IAccPropServices** services);
};

// The real one: CLSID_AccPropServices through COM.
const Win32AccessibilityApi& SystemAccessibilityApi();

// While it lives: COM initialised apartment-threaded on this thread, the service held and
// every control of `dialog` with a name in `tmpl` annotated with it. At its end the names are
// cleared and COM is released. No COM, no service or a refused name leaves the control
// with the system's own name and the window as it was.
class AccessibleNames {
public:
    AccessibleNames(HWND dialog, const DialogTemplate& tmpl,
                    const Win32AccessibilityApi& api = SystemAccessibilityApi());
    ~AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    // The controls the service took a name for.
    const std::vector<HWND>& Named() const { return m_named; }

private:
    bool m_comOwned = false;
    IAccPropServices* m_services = nullptr;
    std::vector<HWND> m_named;
};

}  // namespace pelmar
