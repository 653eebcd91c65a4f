// What a refresh costs the window: every call on a control repaints it or asks the server,
// so a refresh that finds the meter as it was leaves every control alone, and one that
// finds a change, or follows an operator's change, still shows the meter's values.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "panel/control_ids.h"
#include "platform/win32/utf16_text.h"
#include "window_rig.h"

namespace pelmar {
namespace {

int g_calls = 0;

// The system's call, counted.
template <auto Real>
struct Counted;
template <typename R, typename... Args, R(WINAPI* Real)(Args...)>
struct Counted<Real> {
    static R WINAPI Call(Args... args) {
        ++g_calls;
        return Real(args...);
    }
};

const Win32ControlApi& CountingControlApi() {
    static const Win32ControlApi api{&Counted<&::GetDlgItem>::Call,
                                     &Counted<&::SetWindowTextW>::Call,
                                     &Counted<&::GetWindowTextLengthW>::Call,
                                     &Counted<&::GetWindowTextW>::Call,
                                     &Counted<&::ShowWindow>::Call,
                                     &Counted<&::EnableWindow>::Call,
                                     &Counted<&::IsWindowEnabled>::Call,
                                     &Counted<&::GetWindowLongW>::Call,
                                     &Counted<&::SendMessageW>::Call,
                                     &Counted<&::InvalidateRect>::Call,
                                     &Counted<&::GetFocus>::Call,
                                     &Counted<&::GetForegroundWindow>::Call,
                                     &Counted<&::FlashWindowEx>::Call};
    return api;
}

// Each mode shows its own controls, texts and bar; the alarm colours the reading; kind 6
// disables the background box; a reading past the threshold pins the bar at its end.
struct MeterCase {
    const char* name;
    StatusRecord record;
};

std::vector<MeterCase> Meters() {
    return {
        {"search", StatusRecord::Full().Set('S', "0")},
        {"gamma", StatusRecord::Full()},
        {"dose", StatusRecord::Full().Set('S', "2")},
        {"alpha", StatusRecord::Full().Set('S', "3")},
        {"beta", StatusRecord::Full().Set('S', "4")},
        {"alarm", StatusRecord::Full().Set('h', "1")},
        {"kind 6", StatusRecord::Full().Set('y', "6")},
        {"no background", StatusRecord::Full().Set('s', "0.0")},
        {"past the threshold", StatusRecord::Full().Set('d', "10.0")},
    };
}

TEST(Win32PanelOperations, ARefreshThatFindsTheMeterAsItWasCallsNothingOnTheControls) {
    for (const MeterCase& m : Meters()) {
        WindowRig rig(m.record, CountingControlApi());
        ASSERT_TRUE(rig.Open()) << m.name;
        rig.dialog->RefreshPanel();
        rig.Pump();
        g_calls = 0;
        rig.dialog->RefreshPanel();
        EXPECT_EQ(g_calls, 0) << m.name;
        // The counted calls are the ones that reach the controls: a changed meter is shown.
        rig.drives.SetStatus('E', StatusRecord(m.record).Set('k', "43").Text());
        rig.dialog->RefreshPanel();
        EXPECT_GT(g_calls, 0) << m.name;
    }
}

TEST(Win32PanelOperations, ARefreshShowsTheMeterAgainAfterTheOperatorChangedAControl) {
    WindowRig rig(StatusRecord::Full(), CountingControlApi());
    ASSERT_TRUE(rig.Open());
    const std::wstring threshold = WindowTextOf(rig.Item(IDC_THRESHOLD));
    const bool subtracts = rig.window.IsChecked(IDC_SUBTRACT_BG);

    // Typed into the field without entering it (a paste by another program does that).
    SetWindowTextW(rig.Item(IDC_THRESHOLD), L"9.99");
    rig.dialog->RefreshPanel();
    EXPECT_EQ(WindowTextOf(rig.Item(IDC_THRESHOLD)), threshold);

    // The click toggles the box; the meter keeps its background, so the refresh the click
    // runs sets the box back.
    SendMessageW(rig.Item(IDC_SUBTRACT_BG), BM_CLICK, 0, 0);
    rig.Pump();
    EXPECT_EQ(rig.window.IsChecked(IDC_SUBTRACT_BG), subtracts);
}

// The operations asked directly, as a later refresh asks them: the same request twice calls
// the system once, another one calls it again.
TEST(Win32PanelOperations, EachOperationAskedAgainAsItIsLeavesTheControlAlone) {
    WindowRig rig(StatusRecord::Full(), CountingControlApi());
    ASSERT_TRUE(rig.Open());
    Win32PanelWindow& w = rig.window;
    const FontSpec font{"Tahoma", 30, 700};
    const struct {
        const char* name;
        std::function<void(int)> ask;  // 0 and 1 ask two different things
    } operations[] = {
        {"text", [&](int v) { w.SetText(IDC_AUX, v ? "1" : "2"); }},
        {"show", [&](int v) { w.Show(IDC_AUX, v != 0); }},
        {"enable", [&](int v) { w.Enable(IDC_CLICKS, v != 0); }},
        {"check", [&](int v) { w.SetCheck(IDC_CLICKS, v != 0); }},
        {"font", [&](int v) { w.SetFont(IDC_AUX, v ? font : rig.dialog->m_fontSmall); }},
        {"range", [&](int v) { w.SetRange(IDC_PROGRESS, 0, v ? 100 : 50); }},
        {"position", [&](int v) { w.SetPos(IDC_PROGRESS, v ? 10 : 20); }},
        {"position past the end", [&](int v) { w.SetPos(IDC_PROGRESS, v ? 1000 : 50); }},
    };
    for (const auto& op : operations) {
        op.ask(0);
        g_calls = 0;
        op.ask(1);
        EXPECT_GT(g_calls, 0) << op.name;
        g_calls = 0;
        op.ask(1);
        EXPECT_EQ(g_calls, 0) << op.name;
    }
    // Past the end is shown at the end, as the end itself is.
    g_calls = 0;
    w.SetPos(IDC_PROGRESS, 100);
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(WindowTextOf(rig.Item(IDC_AUX)), L"1");
    EXPECT_TRUE(IsWindowVisible(rig.Item(IDC_AUX)));
    EXPECT_TRUE(IsWindowEnabled(rig.Item(IDC_CLICKS)));
    EXPECT_TRUE(w.IsChecked(IDC_CLICKS));
    EXPECT_EQ(SendMessageW(rig.Item(IDC_PROGRESS), PBM_GETPOS, 0, 0), 100);
}

}  // namespace
}  // namespace pelmar
