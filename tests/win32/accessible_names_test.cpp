// The names the Win32 window gives its controls for a screen reader: what the annotation
// service receives from the real dialog, that it is given back at the end, and that a
// service that fails or is missing leaves the panel working.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "panel/control_ids.h"
#include "platform/win32/utf16_text.h"
#include "window_rig.h"

namespace pelmar {
namespace {

using Commands = std::vector<std::string>;

// What the operator's screen reader is to speak for each control, the static texts left to
// speak what they show; the hidden OK button and the group boxes are named by their texts.
const std::map<int, std::string> kExpectedNames = {
    {IDC_HOUR, "Время, часы"},
    {IDC_TIME_SEP, "Время, разделитель"},
    {IDC_MINUTE, "Время, минуты"},
    {IDC_DAY, "Дата, день"},
    {IDC_DATE_SEP1, "Дата, разделитель"},
    {IDC_MONTH, "Дата, месяц"},
    {IDC_DATE_SEP2, "Дата, разделитель"},
    {IDC_YEAR, "Дата, год"},
    {IDC_SET_CLOCK, "Установить время и дату от ПК"},
    {IDC_MODE, "Измерение"},
    {IDC_RESET_DOSE, "Сбросить дозу"},
    {IDC_SUBTRACT_BG, "Вычитать фон"},
    {IDC_THRESHOLD, "Порог"},
    {IDC_LOG_INTERVAL, "Периодичность записей"},
    {IDC_CLEAR_LOG, "Очистить журнал"},
    {IDC_WRITE_LOG, "Записать в  журнал"},
    {IDC_VOICE, "Голос"},
    {IDC_CLICKS, "Щелчки"},
    {IDC_BACKLIGHT, "Подсветка"},
    {IDCANCEL, "Выход"},
    {IDOK, "OK"},
    {IDC_MEASURE_GROUP, "Измерение"},
    {IDC_LOG_GROUP, "Журнал"},
    {IDC_SETTINGS_GROUP, "Установки"},
};

// An annotation service that keeps what it is given and answers every name with `answer`.
class RecordingService final : public IAccPropServices {
public:
    struct Call {
        HWND control;
        DWORD object;
        DWORD child;
        GUID property;
        std::wstring text;
    };

    HRESULT answer = S_OK;
    std::vector<Call> set;
    std::vector<Call> cleared;
    ULONG references = 1;  // the test's own

    HRESULT WINAPI QueryInterface(REFIID iid, void** out) override {
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IAccPropServices)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG WINAPI AddRef() override { return ++references; }
    ULONG WINAPI Release() override { return --references; }

    HRESULT WINAPI SetHwndPropStr(HWND hwnd, DWORD object, DWORD child, MSAAPROPID property,
                                  LPCWSTR text) override {
        set.push_back({hwnd, object, child, property, text});
        return answer;
    }
    HRESULT WINAPI ClearHwndProps(HWND hwnd, DWORD object, DWORD child,
                                  const MSAAPROPID* properties, int count) override {
        for (int i = 0; i < count; ++i) cleared.push_back({hwnd, object, child, properties[i], {}});
        return S_OK;
    }

    // Nothing else of the service is the window's to use.
    HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
        return Unexpected();
    }
    HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                 AnnoScope) override {
        return Unexpected();
    }
    HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
        return Unexpected();
    }
    HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override {
        return Unexpected();
    }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                     AnnoScope) override {
        return Unexpected();
    }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
        return Unexpected();
    }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
        return Unexpected();
    }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return Unexpected(); }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override {
        return Unexpected();
    }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                      AnnoScope) override {
        return Unexpected();
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
        return Unexpected();
    }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
        return Unexpected();
    }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
        return Unexpected();
    }

    int unexpected = 0;

private:
    HRESULT Unexpected() {
        ++unexpected;
        return E_NOTIMPL;
    }
};

RecordingService* g_service = nullptr;  // the table's functions carry no context

HRESULT CreateRecordingService(IAccPropServices** services) {
    g_service->AddRef();
    *services = g_service;
    return S_OK;
}

HRESULT CreateNoService(IAccPropServices** services) {
    *services = nullptr;
    return REGDB_E_CLASSNOTREG;
}

const Win32AccessibilityApi kRecordingApi{&CreateRecordingService};
const Win32AccessibilityApi kNoServiceApi{&CreateNoService};

struct ServiceScope {
    explicit ServiceScope(RecordingService& service) { g_service = &service; }
    ~ServiceScope() { g_service = nullptr; }
};

// Whether this thread is in a COM apartment now: an initialisation for the other kind of
// apartment is refused while it is.
bool ThreadInApartment() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(hr)) CoUninitialize();
    return hr == RPC_E_CHANGED_MODE;
}

// The panel goes on as an operator uses it: its reading, the Tab key, the way out.
void ExpectPanelWorks(WindowRig& rig) {
    EXPECT_TRUE(IsWindowVisible(rig.window.Handle()));
    EXPECT_FALSE(WindowTextOf(rig.Item(IDC_VALUE)).empty());
    EXPECT_EQ(rig.FocusedId(), IDC_WRITE_LOG);
    rig.Press(VK_TAB);
    EXPECT_EQ(rig.FocusedId(), IDC_CLEAR_LOG);
    rig.Press(VK_ESCAPE);
    EXPECT_TRUE(rig.window.Ended());
    EXPECT_EQ(rig.window.Result(), kResultOk);
    EXPECT_EQ(rig.Commands(), (Commands{"l1", "Z", "l0", "a"}));
}

TEST(Win32AccessibleNames, TheServiceGetsEveryControlsNameFromTheRealDialog) {
    RecordingService service;
    ServiceScope scope(service);
    WindowRig rig(StatusRecord::Full(), kRecordingApi);
    ASSERT_TRUE(rig.Open());

    std::map<int, std::string> named;
    for (const RecordingService::Call& call : service.set) {
        const int id = GetDlgCtrlID(call.control);
        SCOPED_TRACE(id);
        EXPECT_EQ(GetParent(call.control), rig.window.Handle());
        EXPECT_EQ(call.object, static_cast<DWORD>(OBJID_CLIENT));
        EXPECT_EQ(call.child, static_cast<DWORD>(CHILDID_SELF));
        EXPECT_TRUE(IsEqualGUID(call.property, PROPID_ACC_NAME));
        EXPECT_TRUE(named.emplace(id, Utf8(call.text)).second) << "named twice";
    }
    EXPECT_EQ(named, kExpectedNames);
    EXPECT_EQ(service.unexpected, 0);
    // The service is held, in an apartment of this thread, for as long as the window lives.
    EXPECT_EQ(service.references, 2u);
    EXPECT_TRUE(ThreadInApartment());

    rig.window.Close();
    EXPECT_EQ(service.references, 1u);
    EXPECT_FALSE(ThreadInApartment());
    std::vector<HWND> cleared;
    for (const RecordingService::Call& call : service.cleared) {
        EXPECT_EQ(call.object, static_cast<DWORD>(OBJID_CLIENT));
        EXPECT_EQ(call.child, static_cast<DWORD>(CHILDID_SELF));
        EXPECT_TRUE(IsEqualGUID(call.property, PROPID_ACC_NAME));
        cleared.push_back(call.control);
    }
    std::vector<HWND> set;
    for (const RecordingService::Call& call : service.set) set.push_back(call.control);
    EXPECT_EQ(cleared, set);
}

// Each time the panel opens, its controls are named again, and only once.
TEST(Win32AccessibleNames, AReopenedPanelIsNamedAfresh) {
    RecordingService service;
    ServiceScope scope(service);
    WindowRig rig(StatusRecord::Full(), kRecordingApi);
    ASSERT_TRUE(rig.Open());
    rig.window.Close();
    ASSERT_TRUE(rig.Open());
    EXPECT_EQ(service.set.size(), 2 * kExpectedNames.size());
    EXPECT_EQ(service.cleared.size(), kExpectedNames.size());
    EXPECT_EQ(service.references, 2u);
}

TEST(Win32AccessibleNames, AServiceThatFailsLeavesThePanelWorking) {
    {
        SCOPED_TRACE("no service");
        WindowRig rig(StatusRecord::Full(), kNoServiceApi);
        ASSERT_TRUE(rig.Open());
        ExpectPanelWorks(rig);
    }
    for (HRESULT refusal : {E_NOTIMPL, E_FAIL, E_INVALIDARG}) {
        SCOPED_TRACE(refusal);
        RecordingService service;
        service.answer = refusal;
        ServiceScope scope(service);
        WindowRig rig(StatusRecord::Full(), kRecordingApi);
        ASSERT_TRUE(rig.Open());
        EXPECT_EQ(service.set.size(), kExpectedNames.size());  // each one tried
        ExpectPanelWorks(rig);
        rig.window.Close();
        EXPECT_TRUE(service.cleared.empty());  // nothing was taken, nothing to give back
        EXPECT_EQ(service.references, 1u);
    }
}

// A thread that is already in the multithreaded apartment keeps it: the names still go to
// the service, and the apartment is not ended under its owner.
TEST(Win32AccessibleNames, AThreadInTheMultithreadedApartmentKeepsIt) {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    RecordingService service;
    {
        ServiceScope scope(service);
        WindowRig rig(StatusRecord::Full(), kRecordingApi);
        ASSERT_TRUE(rig.Open());
        EXPECT_EQ(service.set.size(), kExpectedNames.size());
        ExpectPanelWorks(rig);
    }
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
}

}  // namespace
}  // namespace pelmar
