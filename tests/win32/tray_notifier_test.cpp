// The alarm's notification area icon and balloon, through its system-call seam: added with
// the balloon's texts at the onset, the balloon replaced at the end, the icon removed when
// withdrawn and when the notifier ends; a click brings the panel forward. And once through
// Wine's own shell: the icon is there after the onset and gone after the end.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/win32_tray_notifier.h"

namespace pelmar {
namespace {

// One shell call as the notifier made it. The data is copied by value, so a test can still read
// the fields after the notifier has changed or dropped its own structure.
struct Call {
    DWORD message;
    NOTIFYICONDATAW data;
};

// What the fake calls record and what they answer. The tests set the answers directly, before or
// between the notifier's calls.
struct TrayCalls {
    std::vector<Call> calls;
    bool accept = true;        // what Shell_NotifyIconW answers
    bool acceptModify = true;  // NIM_MODIFY apart: false after Explorer restarted
    HWND front = nullptr;
    std::vector<HWND> broughtForward;
};
// The fakes are plain functions without a context, so they reach the running test's state through
// this pointer. It is set only while a TrayNotifier fixture lives; a fake called outside that time
// would dereference null.
TrayCalls* g_tray = nullptr;

// Records first and answers second, so refused calls appear in the log too. With accept true and
// acceptModify false, NIM_ADD succeeds while NIM_MODIFY fails; with accept false everything fails.
BOOL WINAPI NotifyIcon(DWORD message, NOTIFYICONDATAW* data) {
    g_tray->calls.push_back({message, *data});
    return message == NIM_MODIFY ? g_tray->accept && g_tray->acceptModify : g_tray->accept;
}
HWND WINAPI Foreground() {
    return g_tray->front;
}
// Only notes the request and reports success; the real foreground window stays as it is, so the
// result does not hang on Windows' rules about who may take the foreground.
BOOL WINAPI SetForeground(HWND window) {
    g_tray->broughtForward.push_back(window);
    return TRUE;
}
const Win32TrayApi kFakeApi{&NotifyIcon, &Foreground, &SetForeground};

// "Тревога: KVELTA-4 Номер 12345" and its reading, as the core words them.
const AlarmNoticeText kOnset{"\xD0\xA2\xD1\x80\xD0\xB5\xD0\xB2\xD0\xBE\xD0\xB3\xD0\xB0: KVELTA-4",
                             "0.45"};
// The title bytes of kOnset as UTF-16 code units, to compare with what reaches the wide fields.
const wchar_t* const kOnsetTitle = L"\x0422\x0440\x0435\x0432\x043E\x0433\x0430: KVELTA-4";
const AlarmNoticeText kEnded{"end", "0.12"};

// Gives each test a fresh log and a real but never shown panel window. A notifier is a local of
// the test body, so it ends before the fixture does, and its destructor still finds g_tray and the
// panel in place.
class TrayNotifier : public ::testing::Test {
protected:
    TrayNotifier() {
        g_tray = &tray;
        panel = CreateWindowExW(0, L"STATIC", L"panel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    }
    ~TrayNotifier() override {
        DestroyWindow(panel);
        g_tray = nullptr;
    }
    std::vector<DWORD> Messages() const {
        std::vector<DWORD> messages;
        for (const Call& call : tray.calls) messages.push_back(call.message);
        return messages;
    }

    TrayCalls tray;
    HWND panel = nullptr;
};

TEST_F(TrayNotifier, OnsetAddsTheIconWithItsBalloon) {
    Win32TrayNotifier notifier(
        GetModuleHandleW(nullptr), [this] { return panel; }, kFakeApi);
    notifier.ShowOnset(kOnset);
    // NIM_SETVERSION acts on an icon that exists already, so it has to come after the add.
    ASSERT_EQ(Messages(), (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION}));
    const NOTIFYICONDATAW& added = tray.calls[0].data;
    EXPECT_EQ(added.cbSize, sizeof(NOTIFYICONDATAW));
    EXPECT_EQ(added.hWnd, notifier.CallbackWindow());
    EXPECT_NE(added.hWnd, nullptr);
    // The window and this id together name the icon to the shell; later changes and the removal
    // must carry the same pair.
    EXPECT_EQ(added.uID, Win32TrayNotifier::kIconId);
    EXPECT_EQ(added.uFlags, UINT{NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO});
    EXPECT_EQ(added.uCallbackMessage, Win32TrayNotifier::kCallbackMessage);
    EXPECT_NE(added.hIcon, nullptr) << "the program's icon, resource 128";
    EXPECT_NE(added.hBalloonIcon, nullptr);
    EXPECT_EQ(std::wstring(added.szInfoTitle), kOnsetTitle);
    EXPECT_EQ(std::wstring(added.szInfo), L"0.45");
    EXPECT_EQ(std::wstring(added.szTip), kOnsetTitle);
    EXPECT_EQ(added.dwInfoFlags, DWORD{NIIF_USER | 0x20}) << "large icon, with the sound";
    // Version 4 puts the event in the low word of the callback's lParam and the icon id in the
    // high word, the form in which TrayClick sends it.
    EXPECT_EQ(tray.calls[1].data.uVersion, UINT{NOTIFYICON_VERSION_4});
    EXPECT_TRUE(notifier.IconShown());
}

TEST_F(TrayNotifier, EndReplacesTheBalloonQuietly) {
    Win32TrayNotifier notifier(
        GetModuleHandleW(nullptr), [this] { return panel; }, kFakeApi);
    notifier.ShowOnset(kOnset);
    notifier.ShowEnded(kEnded);
    // The icon is still there, so the end is a single NIM_MODIFY, with no second add or version
    // call.
    ASSERT_EQ(Messages(), (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION, NIM_MODIFY}));
    const NOTIFYICONDATAW& modified = tray.calls[2].data;
    EXPECT_EQ(std::wstring(modified.szInfoTitle), L"end");
    EXPECT_EQ(std::wstring(modified.szInfo), L"0.12");
    EXPECT_EQ(modified.dwInfoFlags, DWORD{NIIF_USER | 0x20 | NIIF_NOSOUND});
}

TEST_F(TrayNotifier, IconGoesWhenWithdrawnAndWhenTheNotifierEnds) {
    {
        Win32TrayNotifier notifier(
            GetModuleHandleW(nullptr), [this] { return panel; }, kFakeApi);
        notifier.ShowOnset(kOnset);
        notifier.Withdraw();
        // The second withdrawal finds no icon and must send nothing: the log below has one
        // NIM_DELETE before the next NIM_ADD.
        notifier.Withdraw();
        EXPECT_FALSE(notifier.IconShown());
        // Shown again so that the destructor has an icon to remove; the last NIM_DELETE comes from
        // the closing brace, which is why the log is compared after the block.
        notifier.ShowOnset(kOnset);
    }
    EXPECT_EQ(Messages(), (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION, NIM_DELETE, NIM_ADD,
                                              NIM_SETVERSION, NIM_DELETE}));
    EXPECT_EQ(tray.calls[2].data.uID, Win32TrayNotifier::kIconId);
}

TEST_F(TrayNotifier, NothingToRemoveWhenNothingWasAdded) {
    {
        Win32TrayNotifier notifier(
            GetModuleHandleW(nullptr), [this] { return panel; }, kFakeApi);
        notifier.Withdraw();
    }
    {
        Win32TrayNotifier idle(
            GetModuleHandleW(nullptr), [this] { return panel; }, kFakeApi);
    }
    // Set only for the third notifier. Its refused add is followed by neither NIM_SETVERSION nor,
    // at its end, NIM_DELETE.
    tray.accept = false;
    {
        Win32TrayNotifier refused(
            GetModuleHandleW(nullptr), [this] { return panel; }, kFakeApi);
        refused.ShowOnset(kOnset);
        EXPECT_FALSE(refused.IconShown());
    }
    // All three notifiers write to one log, and the refused add is its only entry.
    EXPECT_EQ(Messages(), (std::vector<DWORD>{NIM_ADD}));
}

// An Explorer that restarted has forgotten the icon: the next balloon adds it again.
TEST_F(TrayNotifier, IconLostByTheShellIsAddedAgain) {
    Win32TrayNotifier notifier(
        GetModuleHandleW(nullptr), [this] { return panel; }, kFakeApi);
    notifier.ShowOnset(kOnset);
    // Switched after the onset, so the first add succeeds, the change fails, and the add that
    // follows is accepted again.
    tray.acceptModify = false;
    notifier.ShowEnded(kEnded);
    EXPECT_EQ(Messages(),
              (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION, NIM_MODIFY, NIM_ADD, NIM_SETVERSION}));
    EXPECT_TRUE(notifier.IconShown());
}

TEST_F(TrayNotifier, TextsAreCutToTheirFields) {
    Win32TrayNotifier notifier(
        GetModuleHandleW(nullptr), [this] { return panel; }, kFakeApi);
    // Each field keeps one place for the terminating null: the 200 letters of the title become 63
    // in szInfoTitle and 127 in szTip, and the 300 of the text become 255 in szInfo.
    notifier.ShowOnset({std::string(200, 'T'), std::string(300, 'b')});
    // A reference into the vector of calls, which the next recorded call may reallocate; read it
    // before ShowEnded below.
    const NOTIFYICONDATAW& added = tray.calls.at(0).data;
    EXPECT_EQ(std::wstring(added.szInfoTitle), std::wstring(63, L'T'));
    EXPECT_EQ(std::wstring(added.szInfo), std::wstring(255, L'b'));
    EXPECT_EQ(std::wstring(added.szTip), std::wstring(127, L'T'));
    // A balloon without text is no balloon: the title stands in.
    notifier.ShowEnded({"end", ""});
    EXPECT_EQ(std::wstring(tray.calls.back().data.szInfo), L"end");
}

// One callback event and whether it should bring the panel forward. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct ClickCase {
    const char* name;
    LPARAM event;
    bool forward;
};

class TrayClick : public TrayNotifier, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(TrayClick, BalloonAndIconClicksBringThePanelForward) {
    Win32TrayNotifier notifier(
        GetModuleHandleW(nullptr), [this] { return panel; }, kFakeApi);
    notifier.ShowOnset(kOnset);
    // SendMessageW to a window of the same thread runs its procedure before returning, so the
    // result can be checked without pumping messages.
    SendMessageW(notifier.CallbackWindow(), Win32TrayNotifier::kCallbackMessage, 0,
                 MAKELPARAM(GetParam().event, Win32TrayNotifier::kIconId));
    // Compares the whole list: exactly one request, for the panel, or none at all.
    EXPECT_EQ(tray.broughtForward,
              GetParam().forward ? std::vector<HWND>{panel} : std::vector<HWND>{});
}

INSTANTIATE_TEST_SUITE_P(TrayNotifier, TrayClick,
                         ::testing::Values(ClickCase{"BalloonClicked", NIN_BALLOONUSERCLICK, true},
                                           ClickCase{"IconSelected", NIN_SELECT, true},
                                           ClickCase{"IconSelectedByKey", NIN_KEYSELECT, true},
                                           ClickCase{"IconClickedOldStyle", WM_LBUTTONUP, true},
                                           ClickCase{"MouseOver", WM_MOUSEMOVE, false},
                                           ClickCase{"BalloonTimedOut", NIN_BALLOONTIMEOUT, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TrayNotifier, PanelIsActiveWhenAWindowOfThisProgramIsInFront) {
    Win32TrayNotifier notifier(
        GetModuleHandleW(nullptr), [this] { return panel; }, kFakeApi);
    tray.front = panel;
    EXPECT_TRUE(notifier.PanelActive());
    // Windows can report no foreground window at all; that must count as not active.
    tray.front = nullptr;
    EXPECT_FALSE(notifier.PanelActive());
}

// Wine's shell: the icon is there once added (it takes a change) and gone once withdrawn.
TEST(TrayNotifierOnTheShell, IconIsAddedAndRemoved) {
    // No fake API is passed and the fixture is not used, so the calls go to the real shell; there
    // is no panel, hence the null window.
    Win32TrayNotifier notifier(GetModuleHandleW(nullptr), [] { return HWND{}; });
    notifier.ShowOnset(kOnset);
    if (!notifier.IconShown()) GTEST_SKIP() << "this Wine has no notification area";
    NOTIFYICONDATAW probe{};
    probe.cbSize = sizeof probe;
    probe.hWnd = notifier.CallbackWindow();
    probe.uID = Win32TrayNotifier::kIconId;
    probe.uFlags = NIF_TIP;
    // NIM_MODIFY succeeds only for an icon the shell knows, so the same probe shows its presence
    // here and its absence after Withdraw.
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &probe)) << "the icon is in the notification area";
    // Withdrawn while the notifier still lives, so the callback window in the probe remains the
    // same and only the icon has gone.
    notifier.Withdraw();
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &probe)) << "the icon is gone";
}

}  // namespace
}  // namespace pelmar
