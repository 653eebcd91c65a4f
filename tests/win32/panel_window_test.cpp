// The Win32 panel window bound to a real dialog: what the connect sequence leaves on the
// screen, the keys (Enter commits and presses nothing, Escape and the other ways out run the
// exit action, Tab follows the template), the operator's picks and clicks, and that the
// program's own changes raise no notification.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/window_title.h"
#include "panel/control_ids.h"
#include "panel/texts.h"
#include "platform/win32/focus_cues.h"
#include "platform/win32/program_name.h"
#include "platform/win32/utf16_text.h"
#include "support/window_contract.h"
#include "window_rig.h"

namespace pelmar {
namespace {

using Commands = std::vector<std::string>;

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (handle != nullptr) GetObjectW(handle, sizeof font, &font);
    return font;
}

TEST(Win32PanelWindow, ConnectLeavesThePanelFilledAndShownCentred) {
    WindowRig rig;
    ASSERT_TRUE(rig.Open());
    HWND panel = rig.window.Handle();
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_EQ(Utf8(WindowTextOf(panel)), BuildWindowTitle(*rig.dialog));

    struct FontCase {
        int id;
        const FontSpec& spec;
    };
    for (const FontCase& c :
         {FontCase{IDC_VALUE, rig.dialog->m_fontLarge}, FontCase{IDC_AUX, rig.dialog->m_fontSmall},
          FontCase{IDC_VALUE_UNIT, rig.dialog->m_fontSmall}}) {
        const LOGFONTW font = FontOf(rig.Item(c.id));
        // The font's cell height at 96 DPI, grown with the dialog.
        EXPECT_EQ(font.lfHeight, rig.window.ScaledPixels(c.spec.pixelHeight)) << c.id;
        EXPECT_EQ(font.lfWeight, c.spec.weight) << c.id;
        EXPECT_EQ(font.lfCharSet, ANSI_CHARSET) << c.id;
        EXPECT_EQ(Utf8(font.lfFaceName), c.spec.face) << c.id;
    }
    // Every other control keeps the dialog font.
    EXPECT_EQ(SendMessageW(rig.Item(IDC_MODE), WM_GETFONT, 0, 0),
              SendMessageW(panel, WM_GETFONT, 0, 0));

    PBRANGE range{};
    SendMessageW(rig.Item(IDC_PROGRESS), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_EQ(GetWindowLongW(rig.Item(IDC_PROGRESS), GWL_STYLE) & PBS_SMOOTH, 0);

    const LRESULT big = SendMessageW(panel, WM_GETICON, ICON_BIG, 0);
    EXPECT_NE(big, 0);
    EXPECT_EQ(SendMessageW(panel, WM_GETICON, ICON_SMALL, 0), big);
    EXPECT_EQ(SendMessageW(panel, WM_QUERYDRAGICON, 0, 0), big);

    RECT window{};
    RECT area{};
    GetWindowRect(panel, &window);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_NEAR((window.left + window.right) / 2, (area.left + area.right) / 2, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, (area.top + area.bottom) / 2, 1);
}

// The measurement fonts grow as the dialog grows: by its vertical unit (its font's cell
// height) against that of the same font at 96 DPI. And the panel opens inside its monitor's
// work area. At the system's DPI: 96 in the build's prefix, 144 in dpi_144.sh's, which says
// so through PELMAR_EXPECT_DPI.
TEST(Win32PanelWindow, FontsGrowWithTheDialogAndThePanelOpensInsideTheWorkArea) {
    WindowRig rig;
    ASSERT_TRUE(rig.Open());
    HWND panel = rig.window.Handle();
    HDC dc = GetDC(panel);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    if (const char* want = std::getenv("PELMAR_EXPECT_DPI")) {
        EXPECT_EQ(dpi, std::atoi(want));
    }
    const FontTemplate& f = PanelTemplate().font;
    HFONT at96 = CreateFontW(-MulDiv(f.pointSize, 96, 72), 0, 0, 0, f.weight, FALSE, FALSE, FALSE,
                             static_cast<BYTE>(f.charSet), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, Utf16(f.face).c_str());
    HGDIOBJ before = SelectObject(dc, at96);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, before);
    DeleteObject(at96);
    ReleaseDC(panel, dc);
    RECT unit{0, 0, 4, 8};  // one vertical unit is the dialog font's cell height
    MapDialogRect(panel, &unit);
    ASSERT_GT(metrics.tmHeight, 0);
    const double scale = static_cast<double>(unit.bottom) / metrics.tmHeight;
    if (dpi > 96) {
        EXPECT_GT(scale, 1.0);
    }
    for (const FontSpec* spec : {&rig.dialog->m_fontLarge, &rig.dialog->m_fontSmall}) {
        const LOGFONTW font =
            FontOf(rig.Item(spec == &rig.dialog->m_fontLarge ? IDC_VALUE : IDC_AUX));
        // Font cells do not grow in exact proportion with the point size: within a tenth.
        EXPECT_NEAR(font.lfHeight, spec->pixelHeight * scale, spec->pixelHeight * scale * 0.1 + 1)
            << spec->pixelHeight << " at " << dpi << " DPI";
    }
    RECT window{};
    GetWindowRect(panel, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(panel, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT& area = monitor.rcWork;
    EXPECT_GE(window.left, area.left);
    EXPECT_GE(window.top, area.top);
    EXPECT_LE(window.right, area.right);
    EXPECT_LE(window.bottom, area.bottom);
}

// The first tab stop that is visible and enabled once the kind's controls are disabled.
TEST(Win32PanelWindow, FirstFocusIsTheFirstTabStopTheKindLeavesEnabled) {
    const struct {
        const char* kind;
        int focused;
    } cases[] = {{"4", IDC_WRITE_LOG}, {"6", IDC_CLEAR_LOG}, {"1", IDC_MODE}, {"7", IDC_MODE}};
    for (const auto& c : cases) {
        WindowRig rig(StatusRecord::Full().Set('y', c.kind));
        ASSERT_TRUE(rig.Open());
        EXPECT_EQ(rig.FocusedId(), c.focused) << "kind " << c.kind;
    }
}

TEST(Win32PanelWindow, NoMeterShowsTheMessageWhileThePanelIsHiddenAndEnds) {
    WindowRig rig{WindowRig::NoMeter{}};
    BoxAnswerer boxes(IDOK);
    ASSERT_TRUE(rig.Open());
    EXPECT_TRUE(rig.window.Ended());
    EXPECT_EQ(rig.window.Result(), kResultCancel);
    EXPECT_FALSE(IsWindowVisible(rig.window.Handle()));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    const BoxSeen& box = boxes.Seen()[0];
    EXPECT_EQ(box.text, Utf16(text::kNotFound));
    EXPECT_EQ(box.caption, ProgramName());
    EXPECT_TRUE(box.hasOk);
    EXPECT_FALSE(box.hasYesNo);
    EXPECT_EQ(box.icon, IDI_EXCLAMATION);
    EXPECT_FALSE(box.hadOwner) << "the panel was not shown, so it owns no box";
}

// Enter moves the focus to the write-to-log button, which commits the field; where the kind
// disabled that button the focus leaves the field all the same and rests on no control.
TEST(Win32PanelWindow, EnterInTheThresholdCommitsItAndPressesNothing) {
    const struct {
        const char* kind;
        int focusAfter;
    } cases[] = {{"4", IDC_WRITE_LOG}, {"6", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("kind ") + c.kind);
        WindowRig rig(StatusRecord::Full().Set('y', c.kind));
        ASSERT_TRUE(rig.Open());
        rig.window.SetFocus(IDC_THRESHOLD);
        EXPECT_EQ(rig.dialog->m_bEditingThreshold, 1);
        SetWindowTextW(rig.Item(IDC_THRESHOLD), L"7");
        rig.Press(VK_RETURN);
        EXPECT_EQ(rig.Commands(), (Commands{"l1", "C7.000000"}));
        EXPECT_EQ(rig.dialog->m_bEditingThreshold, 0);
        EXPECT_EQ(rig.FocusedId(), c.focusAfter);
        EXPECT_FALSE(rig.window.Ended());
    }
}

// The space bar presses the focused button; Enter never does.
TEST(Win32PanelWindow, OnlyTheSpaceBarPressesTheFocusedButton) {
    const struct {
        WPARAM key;
        Commands expected;
    } cases[] = {{VK_RETURN, {"l1"}}, {VK_SPACE, {"l1", "V"}}};
    for (const auto& c : cases) {
        WindowRig rig;
        ASSERT_TRUE(rig.Open());
        ASSERT_EQ(rig.FocusedId(), IDC_WRITE_LOG);
        rig.Press(c.key);
        EXPECT_EQ(rig.Commands(), c.expected) << "key " << c.key;
    }
}

// Escape, the "Выход" button, the close box and the end of the session all are the exit
// action: the PC link goes off and the panel ends with IDOK.
TEST(Win32PanelWindow, EveryWayOutRunsTheExitAction) {
    const struct {
        const char* name;
        void (*leave)(WindowRig&);
    } ways[] = {
        {"Escape", [](WindowRig& rig) { rig.Press(VK_ESCAPE); }},
        {"Escape in a field",
         [](WindowRig& rig) {
             rig.window.SetFocus(IDC_THRESHOLD);
             rig.Press(VK_ESCAPE);
         }},
        {"exit button", [](WindowRig& rig) { SendMessageW(rig.Item(IDCANCEL), BM_CLICK, 0, 0); }},
        {"close box",
         [](WindowRig& rig) { SendMessageW(rig.window.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"session end",
         [](WindowRig& rig) { SendMessageW(rig.window.Handle(), WM_ENDSESSION, TRUE, 0); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        WindowRig rig;
        ASSERT_TRUE(rig.Open());
        way.leave(rig);
        rig.Pump();
        EXPECT_TRUE(rig.window.Ended());
        EXPECT_EQ(rig.window.Result(), kResultOk);
        EXPECT_EQ(rig.Commands(), (Commands{"l1", "Z", "l0", "a"}));
        EXPECT_FALSE(IsWindowVisible(rig.window.Handle()));
    }
}

// The end of the session while a message box waits: the box is closed as No or OK, and the
// exit action has switched the PC link off before the session-end message returns. A
// BoxAnswerer saying Yes or OK 50 ms in stands for an operator who would keep the panel.
TEST(Win32PanelWindow, TheSessionEndClosesAnOpenQuestionAsNoAndRunsTheExitAction) {
    for (const int button : {IDC_CLEAR_LOG, IDC_RESET_DOSE}) {
        WindowRig rig(StatusRecord::Full().Set('S', "2"));  // dose mode: both buttons shown
        ASSERT_TRUE(rig.Open());
        const BoxAnswerer late(IDYES);
        // Queued before the question opens: its own loop delivers it.
        PostMessageW(rig.window.Handle(), WM_ENDSESSION, TRUE, 0);
        SendMessageW(rig.Item(button), BM_CLICK, 0, 0);
        rig.Pump();
        EXPECT_TRUE(late.Seen().empty()) << button;
        EXPECT_TRUE(rig.window.Ended()) << button;
        EXPECT_EQ(rig.window.Result(), kResultOk) << button;
        EXPECT_EQ(rig.Commands(), (Commands{"l1", "Z", "l0", "a"})) << button;
    }
}

// The box of this thread still open, or null.
HWND OpenBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM context) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(hwnd, className, 16);
            if (lstrcmpW(className, L"#32770") == 0 && GetDlgItem(hwnd, 0xFFFF) != nullptr)
                *reinterpret_cast<HWND*>(context) = hwnd;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

const Win32PanelWindow* g_sessionWindow = nullptr;
bool g_guardActed = false;

// Inside the box's own loop: the session ends as soon as the box is up.
void CALLBACK EndTheSessionOnceABoxIsUp(HWND, UINT, UINT_PTR timer, DWORD) {
    if (g_sessionWindow->Handle() == nullptr || OpenBox() == nullptr) return;
    KillTimer(nullptr, timer);
    SendMessageW(g_sessionWindow->Handle(), WM_ENDSESSION, TRUE, 0);
}

// A box still up a second later is closed here, so a panel that keeps it cannot hang the run.
void CALLBACK Guard(HWND, UINT, UINT_PTR timer, DWORD) {
    if (HWND box = OpenBox()) {
        g_guardActed = true;
        EndDialog(box, IDOK);
    }
    KillTimer(nullptr, timer);
}

TEST(Win32PanelWindow, TheSessionEndClosesTheNotFoundBox) {
    WindowRig rig{WindowRig::NoMeter{}};
    g_sessionWindow = &rig.window;
    g_guardActed = false;
    const UINT_PTR ender = SetTimer(nullptr, 0, 1, &EndTheSessionOnceABoxIsUp);
    const UINT_PTR guard = SetTimer(nullptr, 0, 1000, &Guard);
    ASSERT_TRUE(rig.Open());
    KillTimer(nullptr, ender);
    KillTimer(nullptr, guard);
    EXPECT_FALSE(g_guardActed);
    EXPECT_TRUE(rig.window.Ended());
    EXPECT_EQ(rig.window.Result(), kResultCancel);
    EXPECT_TRUE(rig.Commands().empty());
}

// An open drop-down keeps Enter and Escape: they close it, and the panel goes on.
TEST(Win32PanelWindow, AnOpenListKeepsEnterAndEscape) {
    for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
        WindowRig rig;
        ASSERT_TRUE(rig.Open());
        rig.window.SetFocus(IDC_MODE);
        SendMessageW(rig.Item(IDC_MODE), CB_SHOWDROPDOWN, TRUE, 0);
        ASSERT_TRUE(SendMessageW(rig.Item(IDC_MODE), CB_GETDROPPEDSTATE, 0, 0));
        rig.Press(key);
        EXPECT_FALSE(SendMessageW(rig.Item(IDC_MODE), CB_GETDROPPEDSTATE, 0, 0)) << key;
        EXPECT_EQ(rig.FocusedId(), IDC_MODE) << key;
        EXPECT_FALSE(rig.window.Ended()) << key;
        EXPECT_EQ(rig.Commands(), Commands{"l1"}) << key;
    }
}

TEST(Win32PanelWindow, TabVisitsTheTabStopsInTemplateOrderAndSendsNothing) {
    WindowRig rig;  // gamma mode: the reset-dose button is hidden, the OK button always is
    ASSERT_TRUE(rig.Open());
    const std::vector<int> expected = {
        IDC_CLEAR_LOG, IDC_MODE,      IDC_THRESHOLD,   IDC_LOG_INTERVAL, IDC_VOICE,
        IDC_CLICKS,    IDC_BACKLIGHT, IDC_SUBTRACT_BG, IDC_SET_CLOCK,    IDCANCEL,
        IDC_HOUR,      IDC_MINUTE,    IDC_DAY,         IDC_MONTH,        IDC_YEAR,
        IDC_TIME_SEP,  IDC_DATE_SEP1, IDC_DATE_SEP2,   IDC_WRITE_LOG};
    std::vector<int> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        rig.Press(VK_TAB);
        visited.push_back(rig.FocusedId());
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(rig.Commands(), Commands{"l1"});
    EXPECT_EQ(rig.dialog->m_bEditingClock, 0);
}

// The control as it paints itself into a bitmap of its size, one 0x00RRGGBB value a pixel.
std::vector<std::uint32_t> PaintedPixels(HWND control) {
    RECT r{};
    GetClientRect(control, &r);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = r.right;
    info.bmiHeader.biHeight = -r.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<std::uint32_t> pixels;
    if (bitmap != nullptr && bits != nullptr) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                     PRF_CLIENT | PRF_ERASEBKGND);
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        pixels.assign(p, p + static_cast<std::size_t>(r.right) * r.bottom);
        SelectObject(dc, old);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

// The WM_CHANGEUISTATE requests sent to windows of this thread while it lives, in order.
class UiStateRequests {
public:
    UiStateRequests() {
        g_seen = &m_seen;
        m_hook = SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId());
    }
    ~UiStateRequests() {
        if (m_hook != nullptr) UnhookWindowsHookEx(m_hook);
        g_seen = nullptr;
    }
    UiStateRequests(const UiStateRequests&) = delete;
    UiStateRequests& operator=(const UiStateRequests&) = delete;
    bool Hooked() const { return m_hook != nullptr; }
    // Those sent to `hwnd`, then forgotten.
    std::vector<WPARAM> TakeFor(HWND hwnd) {
        std::vector<WPARAM> out;
        for (const auto& m : m_seen) {
            if (m.first == hwnd) out.push_back(m.second);
        }
        m_seen.clear();
        return out;
    }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && g_seen != nullptr && message->message == WM_CHANGEUISTATE) {
            g_seen->emplace_back(message->hwnd, message->wParam);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static std::vector<std::pair<HWND, WPARAM>>* g_seen;
    HHOOK m_hook = nullptr;
    std::vector<std::pair<HWND, WPARAM>> m_seen;
};
std::vector<std::pair<HWND, WPARAM>>* UiStateRequests::g_seen = nullptr;

TEST(Win32PanelWindow, RequestsToHideTheFocusRectanglesBecomeOnesThatKeepThemShown) {
    const WPARAM clearFocus = MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS);
    const struct {
        WPARAM change;
        WPARAM passedOn;  // 0: nothing
    } cases[] = {
        {MAKEWPARAM(UIS_INITIALIZE, 0), clearFocus},
        {MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0},
        {MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), MAKEWPARAM(UIS_SET, UISF_HIDEACCEL)},
        {MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), MAKEWPARAM(UIS_SET, UISF_HIDEACCEL)},
        {clearFocus, clearFocus},
        {MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UiStateChangeKeepingFocus(c.change), c.passedOn)
            << "action " << LOWORD(c.change) << " flags " << HIWORD(c.change);
    }
}

// Windows starts a dialog opened by mouse with its focus rectangles hidden until a key is
// pressed (Wine keeps no such state, so here the requests are what is seen): the panel asks
// for them shown as it opens and turns the system's hiding into showing, so the first focused
// button is seen to have the focus, and each kind of control that takes the focus draws
// itself otherwise with it than without.
TEST(Win32PanelWindow, TheFocusedControlShowsItsFocusFromTheStart) {
    UiStateRequests requests;
    ASSERT_TRUE(requests.Hooked());
    WindowRig rig;
    ASSERT_TRUE(rig.Open());
    ASSERT_EQ(rig.FocusedId(), IDC_WRITE_LOG);
    HWND panel = rig.window.Handle();
    const WPARAM clearFocus = MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS);
    const std::vector<WPARAM> atOpen = requests.TakeFor(panel);
    EXPECT_NE(std::find(atOpen.begin(), atOpen.end(), clearFocus), atOpen.end());
    SendMessageW(panel, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
    EXPECT_EQ(requests.TakeFor(panel),
              (std::vector<WPARAM>{MAKEWPARAM(UIS_INITIALIZE, 0), clearFocus}));
    EXPECT_EQ(SendMessageW(panel, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0);

    const std::vector<std::uint32_t> writeLogFocused = PaintedPixels(rig.Item(IDC_WRITE_LOG));

    const struct {
        int id;
        const char* what;
    } cases[] = {{IDC_WRITE_LOG, "button"}, {IDC_CLICKS, "check box"}, {IDC_MODE, "list"}};
    for (const auto& c : cases) {
        rig.window.SetFocus(IDCANCEL);
        rig.Pump();
        const std::vector<std::uint32_t> without = PaintedPixels(rig.Item(c.id));
        rig.window.SetFocus(c.id);
        rig.Pump();
        ASSERT_EQ(rig.FocusedId(), c.id) << c.what;
        const std::vector<std::uint32_t> with = PaintedPixels(rig.Item(c.id));
        ASSERT_FALSE(with.empty()) << c.what;
        EXPECT_NE(with, without) << "the focused " << c.what << " looks as without the focus";
        if (c.id == IDC_WRITE_LOG) {
            EXPECT_EQ(with, writeLogFocused)
                << "the write-to-log button is seen focused at the start";
        }
    }
    EXPECT_EQ(rig.Commands(), Commands{"l1"});
}

// The meter keeps gamma mode, so each press moves on from the list's own selection.
TEST(Win32PanelWindow, ArrowKeysOnTheClosedModeListSendOneCommandEach) {
    WindowRig rig;
    ASSERT_TRUE(rig.Open());
    rig.window.SetFocus(IDC_MODE);
    rig.Press(VK_DOWN);  // "Доза"
    rig.Press(VK_DOWN);  // "Бета"
    rig.Press(VK_UP);    // "Доза"
    EXPECT_EQ(rig.Commands(), (Commands{"l1", "S2", "S4", "S2"}));
}

TEST(Win32PanelWindow, AClickOnACheckBoxSendsItsNewState) {
    WindowRig rig;
    ASSERT_TRUE(rig.Open());
    const bool before = rig.window.IsChecked(IDC_BACKLIGHT);
    SendMessageW(rig.Item(IDC_BACKLIGHT), BM_CLICK, 0, 0);
    rig.Pump();
    EXPECT_EQ(rig.Commands(), (Commands{"l1", before ? "U0" : "U1"}));
}

// A refresh that follows the meter into another mode and another click setting selects and
// unticks through the panel operations, which tell the dialog nothing.
TEST(Win32PanelWindow, TheProgramsOwnChangesRaiseNoNotification) {
    WindowRig rig;
    ASSERT_TRUE(rig.Open());
    ASSERT_EQ(rig.window.SelectedItem(IDC_MODE), 0);
    ASSERT_TRUE(rig.window.IsChecked(IDC_CLICKS));
    rig.drives.SetStatus('E', StatusRecord::Full().Set('S', "4").Set('O', "3").Text());
    rig.dialog->RefreshPanel();
    rig.Pump();
    EXPECT_EQ(rig.window.SelectedItem(IDC_MODE), 2);  // "Бета"
    EXPECT_FALSE(rig.window.IsChecked(IDC_CLICKS));
    EXPECT_EQ(rig.Commands(), Commands{"l1"});
}

// The dialog manager would hand the focus of the hidden reset button to the first tab stop;
// the panel's focus goes nowhere, so no field is entered and committed behind the operator.
TEST(Win32PanelWindow, HidingTheFocusedControlHandsTheFocusToNoOther) {
    WindowRig rig(StatusRecord::Full().Set('S', "2"));  // dose mode shows the reset button
    ASSERT_TRUE(rig.Open());
    rig.window.SetFocus(IDC_RESET_DOSE);
    ASSERT_EQ(rig.FocusedId(), IDC_RESET_DOSE);
    rig.drives.SetStatus('E', StatusRecord::Full().Text());
    rig.dialog->RefreshPanel();
    rig.Pump();
    EXPECT_FALSE(IsWindowVisible(rig.Item(IDC_RESET_DOSE)));
    EXPECT_EQ(rig.FocusedId(), 0);
    EXPECT_EQ(rig.Commands(), Commands{"l1"});
}

TEST(Win32PanelWindow, ResetDoseAsksWithTheQuestionBoxAndSendsOnlyOnYes) {
    const struct {
        int answer;
        Commands expected;
    } cases[] = {{IDNO, {"l1"}}, {IDYES, {"l1", "d"}}};
    for (const auto& c : cases) {
        WindowRig rig(StatusRecord::Full().Set('S', "2"));
        ASSERT_TRUE(rig.Open());
        BoxAnswerer boxes(c.answer);
        SendMessageW(rig.Item(IDC_RESET_DOSE), BM_CLICK, 0, 0);
        rig.Pump();
        EXPECT_EQ(rig.Commands(), c.expected) << c.answer;
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text, Utf16(text::kAskResetDose));
        EXPECT_EQ(boxes.Seen()[0].caption, ProgramName());
        EXPECT_TRUE(boxes.Seen()[0].hasYesNo);
        EXPECT_EQ(boxes.Seen()[0].icon, IDI_QUESTION);
        EXPECT_TRUE(boxes.Seen()[0].hadOwner);
    }
}

TEST(Win32PanelWindow, AFailedCommandShowsTheLinkMessageAndEndsWithCancel) {
    WindowRig rig;
    ASSERT_TRUE(rig.Open());
    rig.drives.Fail('E', DriveOp::OpenForWrite);
    BoxAnswerer boxes(IDOK);
    SendMessageW(rig.Item(IDC_WRITE_LOG), BM_CLICK, 0, 0);
    rig.Pump();
    EXPECT_TRUE(rig.window.Ended());
    EXPECT_EQ(rig.window.Result(), kResultCancel);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, Utf16(text::kLinkLost));
    EXPECT_EQ(boxes.Seen()[0].icon, IDI_EXCLAMATION);
}

// The timer the connect sequence starts arrives as WM_TIMER and polls the meter.
TEST(Win32PanelWindow, TheRefreshTimerTicksIntoAPoll) {
    WindowRig rig;
    ASSERT_TRUE(rig.Open());
    const int polls = rig.Polls();
    const DWORD start = GetTickCount();
    while (rig.Polls() == polls && GetTickCount() - start < 5000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        rig.Pump();
    }
    EXPECT_EQ(rig.Polls(), polls + 1);
    EXPECT_EQ(rig.Commands(), Commands{"l1"});
}

// The colour the reading is drawn in, as the panel answers the control's question.
COLORREF ReadingColour(WindowRig& rig) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageW(rig.window.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(rig.Item(IDC_VALUE)));
    const COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    return colour;
}

TEST(Win32PanelWindow, TheReadingTurnsRedWhileTheMeterReportsAlarm) {
    WindowRig rig(StatusRecord::Full().Set('h', "1"));
    ASSERT_TRUE(rig.Open());
    EXPECT_EQ(ReadingColour(rig), RGB(255, 0, 0));
    rig.drives.SetStatus('E', StatusRecord::Full().Text());
    rig.dialog->RefreshPanel();
    EXPECT_NE(ReadingColour(rig), RGB(255, 0, 0));
    EXPECT_EQ(rig.Commands(), Commands{"l1"});
}

// What the window shows, asked of the controls themselves.
class ControlsShow : public ShownControls {
public:
    explicit ControlsShow(const WindowRig& rig) : m_rig(rig) {}
    int BarPosition(int id) override {
        return static_cast<int>(SendMessageW(m_rig.Item(id), PBM_GETPOS, 0, 0));
    }
    std::vector<std::string> ListItems(int id) override {
        HWND list = m_rig.Item(id);
        std::vector<std::string> items;
        for (LRESULT i = 0; i < SendMessageW(list, CB_GETCOUNT, 0, 0); ++i) {
            std::wstring text(static_cast<std::size_t>(
                                  SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)),
                              L'\0');
            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(text.data()));
            items.push_back(Utf8(text));
        }
        return items;
    }
    std::string Text(int id) override { return Utf8(WindowTextOf(m_rig.Item(id))); }
    std::string Caption() override { return Utf8(WindowTextOf(m_rig.window.Handle())); }
    bool Checked(int id) override {
        return SendMessageW(m_rig.Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    void Type(int id, const std::string& text) override {
        SetWindowTextW(m_rig.Item(id), Utf16(text).c_str());
    }

private:
    const WindowRig& m_rig;
};

// On the connected panel's lists, which carry the sort style that must not take effect.
TEST(Win32PanelWindow, ListsKeepTheWindowContract) {
    WindowRig rig;
    ASSERT_TRUE(rig.Open());
    ControlsShow shown(rig);
    for (int id : {IDC_MODE, IDC_VOICE}) {
        EXPECT_NE(GetWindowLongW(rig.Item(id), GWL_STYLE) & CBS_SORT, 0) << id;
        const std::vector<std::string> breaches = ListContractBreaches(rig.window, shown, id);
        EXPECT_TRUE(breaches.empty()) << id << "\n" << Joined(breaches);
    }
}

TEST(Win32PanelWindow, TheBarKeepsTheWindowContract) {
    WindowRig rig;
    ASSERT_TRUE(rig.Open());
    ControlsShow shown(rig);
    const std::vector<std::string> breaches = BarContractBreaches(rig.window, shown, IDC_PROGRESS);
    EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

// Texts cross the operations as UTF-8 and reach the controls as UTF-16.
TEST(Win32PanelWindow, TextsAndCheckMarksKeepTheWindowContract) {
    WindowRig rig;
    ASSERT_TRUE(rig.Open());
    ControlsShow shown(rig);
    const std::vector<std::string> breaches = TextContractBreaches(rig.window, shown);
    EXPECT_TRUE(breaches.empty()) << Joined(breaches);
    EXPECT_EQ(rig.window.Item(IDC_STATIC), nullptr);
}

}  // namespace
}  // namespace pelmar
