// Dynamic Annotation of the controls' names.
#include "platform/win32/win32_accessible_names.h"

#include <string>

#include "platform/win32/system_library.h"
#include "platform/win32/utf16_text.h"
#include "res/accessible_name.h"

namespace pelmar {
namespace {

// COM is ole32's, loaded when the names are given rather than with the program: imported, it
// is loaded (with the DLLs it needs) before the panel can be shown.
struct Ole32 {
    decltype(&::CoInitializeEx) initialize =
        SystemFunctionAs<decltype(&::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    decltype(&::CoUninitialize) uninitialize =
        SystemFunctionAs<decltype(&::CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    decltype(&::CoCreateInstance) createInstance =
        SystemFunctionAs<decltype(&::CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
    bool Loaded() const {
        return initialize != nullptr && uninitialize != nullptr && createInstance != nullptr;
    }
};

const Ole32& Com() {
    static const Ole32 com;
    return com;
}

HRESULT CreateSystemPropServices(IAccPropServices** services) {
    if (!Com().Loaded()) return E_NOINTERFACE;
    return Com().createInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(services));
}

}  // namespace

const Win32AccessibilityApi& SystemAccessibilityApi() {
    static const Win32AccessibilityApi api{&CreateSystemPropServices};
    return api;
}

AccessibleNames::AccessibleNames(HWND dialog, const DialogTemplate& tmpl,
                                 const Win32AccessibilityApi& api) {
    if (!Com().Loaded()) return;
    const HRESULT com = Com().initialize(nullptr, COINIT_APARTMENTTHREADED);
    // A thread already in the multithreaded apartment can still use the service, but its
    // initialisation is not ours to undo.
    m_comOwned = SUCCEEDED(com);
    if (!m_comOwned && com != RPC_E_CHANGED_MODE) return;
    if (FAILED(api.createPropServices(&m_services)) || m_services == nullptr) {
        m_services = nullptr;
        return;
    }
    for (std::size_t i = 0; i < tmpl.controlCount; ++i) {
        const std::string name = AccessibleName(tmpl, i);
        HWND control = GetDlgItem(dialog, tmpl.controls[i].id);
        if (name.empty() || control == nullptr) continue;
        const std::wstring wide = Utf16(name);
        // A refused name leaves the system's own: Wine 8.0 makes the service but answers
        // E_NOTIMPL here.
        if (SUCCEEDED(m_services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT),
                                                 CHILDID_SELF, PROPID_ACC_NAME, wide.c_str()))) {
            m_named.push_back(control);
        }
    }
}

AccessibleNames::~AccessibleNames() {
    if (m_services != nullptr) {
        // The service keeps the names beside the windows; they go while the windows still exist.
        for (HWND control : m_named) {
            if (IsWindow(control)) {
                m_services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                           &PROPID_ACC_NAME, 1);
            }
        }
        m_services->Release();
    }
    if (m_comOwned) Com().uninitialize();
}

}  // namespace pelmar
