// Reading the chart closely on the Win32 window, under Wine: the wheel, a drag and the keys
// reach the core's controller (the view's start and end move as it says), the pointer and
// Shift+arrows put the cursor's reading into the text a screen reader reads, the quantity
// list and the log check choose what is drawn, and "Сохранить рисунок…" writes the chart as
// drawn into a PNG where the save dialog says, nothing on a cancel, a message on a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "device/modes.h"
#include "history/chart_palette.h"
#include "history/chart_texts.h"
#include "panel/control_ids.h"
#include "panel/mode_list.h"
#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_chart_picture.h"
#include "platform/win32/win32_chart_window.h"
#include "platform/win32/win32_record_files.h"
#include "support/png_reader.h"
#include "window_rig.h"

namespace pelmar {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// The chart open over twenty minutes of gamma samples a second apart after the panel's
// first poll, the rate rising and falling, so a ten-minute view can pan both ways and every
// column of a zoomed one holds a reading.
struct ExploreRig : ChartWindowRig {
    ExploreRig() {
        dialog->OnTimer(ID_REFRESH_TIMER);
        if (dialog->m_stream.History().Size() == 0) {
            ADD_FAILURE() << "the panel's poll gave no sample";
            return;
        }
        const history::Sample first = dialog->m_stream.History().Newest();
        for (int i = 1; i <= 1200; ++i) {
            history::Sample s = first;
            s.time = first.time + std::chrono::seconds(i);
            s.mode = MODE_GAMMA;
            s.value = i % 20 < 10 ? 0.12 : 0.35;
            s.threshold = 0.30;
            s.alarm = s.value > s.threshold;
            s.background = 0.10;
            dialog->m_stream.Take(s);
        }
        newest = dialog->m_stream.History().Newest().time;
        OpenChart();
        Settle();
    }
    Win32ChartWindow& Chart() const { return *window.Chart(); }
    const history::ChartController& Controller() const { return Chart().Controller(); }
    const history::ChartLayout& Layout() const { return Chart().Layout(); }
    HWND Area() const { return Chart().Area(); }
    // The view the controller shows: the layout's columns round it out to whole ones.
    milliseconds Length() const { return duration_cast<milliseconds>(Controller().View().length); }
    std::chrono::system_clock::time_point End() const { return Controller().View().end; }
    // What one pixel column of the view stands for.
    milliseconds Column() const {
        return duration_cast<milliseconds>(Layout().columnLength) + milliseconds(1);
    }
    int MiddleX() const { return Layout().plot.left + Layout().plot.width / 3; }
    int MiddleY() const { return Layout().plot.top + Layout().plot.height / 2; }
    // The wheel turned by `delta` with the mouse over column x of the area, as the system
    // sends it: to `target` (the focused window), the point on the screen.
    void Wheel(int delta, int x, HWND target = nullptr) {
        POINT screen{x, MiddleY()};
        ClientToScreen(Area(), &screen);
        SendMessageW(target != nullptr ? target : Area(), WM_MOUSEWHEEL,
                     MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                     MAKELPARAM(screen.x, screen.y));
        Settle();
    }
    void Mouse(UINT message, int x, WPARAM buttons = 0) {
        SendMessageW(Area(), message, buttons, MAKELPARAM(x, MiddleY()));
        Settle();
    }
    void Key(WPARAM key) {
        Press(key);
        Settle();
    }
    // A key with Shift or Ctrl held, on the control with the focus.
    void KeyWith(int held, WPARAM key) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[held] = 0x80;
        SetKeyboardState(keys);
        Press(key);
        keys[held] = 0;
        SetKeyboardState(keys);
        Settle();
    }
    std::wstring Spoken() const { return WindowTextOf(Area()); }

    std::chrono::system_clock::time_point newest;
};

milliseconds Apart(std::chrono::system_clock::time_point a,
                   std::chrono::system_clock::time_point b) {
    return std::chrono::abs(duration_cast<milliseconds>(a - b));
}

// A whole notch's worth of wheel, in parts as a fine wheel sends them, zooms once; the time
// under the mouse stays under it. The other way zooms out again to the length it was.
TEST(Win32ChartExplore, WheelZoomsAboutTheMouseInWholeNotches) {
    ExploreRig rig;
    const milliseconds before = rig.Length();
    const int x = rig.MiddleX();
    const auto under = rig.Layout().TimeAt(x);
    const milliseconds column = rig.Column();
    rig.Wheel(60, x);
    EXPECT_EQ(rig.Length(), before) << "half a notch is no zoom yet";
    rig.Wheel(60, x);
    EXPECT_EQ(rig.Length().count(), std::llround(before.count() * history::kZoomStepIn));
    EXPECT_LE(Apart(rig.Layout().TimeAt(x), under), column) << "about the mouse's column";
    EXPECT_FALSE(rig.Controller().FollowsLive());
    rig.Wheel(-120, x);
    EXPECT_LE(std::chrono::abs(rig.Length() - before), milliseconds(1));
    EXPECT_LE(Apart(rig.Layout().TimeAt(x), under), column);
    // Three notches in one message, as a fast wheel sends them: three steps at once.
    rig.Wheel(3 * WHEEL_DELTA, x);
    EXPECT_LE(std::chrono::abs(rig.Length() - before * std::pow(history::kZoomStepIn, 3)),
              milliseconds(1));
    // The most one message can hold stops at the shortest view.
    rig.Wheel(32760, x);
    EXPECT_EQ(rig.Controller().View().length, history::kShortestView);
}

// With the focus on a span button the button passes the wheel to the window, which zooms the
// chart all the same.
TEST(Win32ChartExplore, WheelOverTheChartZoomsWhereverTheFocusIs) {
    ExploreRig rig;
    HWND button = rig.Chart().SpanButton(history::ChartSpan::TenMinutes);
    SetFocus(button);
    const milliseconds before = rig.Length();
    rig.Wheel(120, rig.MiddleX(), button);
    EXPECT_LT(rig.Length(), before);
}

// The content follows the mouse: a drag to the right shows earlier samples by as many
// columns, the area holds the mouse while the button is down and lets it go after.
TEST(Win32ChartExplore, DragPansTheContentWithTheMouse) {
    ExploreRig rig;
    const auto end = rig.End();
    const milliseconds length = rig.Length();
    const int x = rig.MiddleX();
    rig.Mouse(WM_LBUTTONDOWN, x, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), rig.Area());
    EXPECT_EQ(GetFocus(), rig.Area());
    rig.Mouse(WM_MOUSEMOVE, x + 30, MK_LBUTTON);
    rig.Mouse(WM_MOUSEMOVE, x + 60, MK_LBUTTON);
    // 60 pixels of a view `length` long over the plot's width.
    const milliseconds moved = duration_cast<milliseconds>(end - rig.End());
    EXPECT_LE(std::chrono::abs(moved - length * 60 / rig.Layout().plot.width), milliseconds(2));
    EXPECT_EQ(rig.Length(), length) << "a drag zooms nothing";
    EXPECT_FALSE(rig.Controller().FollowsLive());
    // Dragged back past where it began: the view stops at the live end.
    rig.Mouse(WM_MOUSEMOVE, x - 200, MK_LBUTTON);
    EXPECT_EQ(rig.End(), end);
    rig.Mouse(WM_MOUSEMOVE, x, MK_LBUTTON);
    rig.Mouse(WM_LBUTTONUP, x);
    EXPECT_EQ(GetCapture(), nullptr);
    // The button is up: moving the mouse moves the cursor, not the view.
    const auto after = rig.End();
    rig.Mouse(WM_MOUSEMOVE, x - 100);
    EXPECT_EQ(rig.End(), after);
    EXPECT_FALSE(rig.Layout().cursorText.empty());
}

// The keys on the area: + and − (both keyboards' keys) zoom about the centre, ← and → pan
// by a share of the view, Home follows the live end again; + and − work from a span button
// too.
TEST(Win32ChartExplore, KeysZoomPanAndFollowTheLiveEnd) {
    ExploreRig rig;
    const milliseconds ten = rig.Length();
    ASSERT_EQ(ten, std::chrono::minutes(10));
    ASSERT_EQ(rig.End(), rig.newest);
    SetFocus(rig.Area());
    const struct {
        WPARAM key;
        double factor;
    } zooms[] = {{VK_ADD, history::kZoomStepIn},
                 {VK_SUBTRACT, history::kZoomStepOut},
                 {VK_OEM_PLUS, history::kZoomStepIn},
                 {VK_OEM_MINUS, history::kZoomStepOut}};
    for (const auto& zoom : zooms) {
        SCOPED_TRACE(zoom.key);
        const milliseconds length = rig.Length();
        rig.Key(zoom.key);
        EXPECT_LE(std::chrono::abs(rig.Length() - length * zoom.factor), milliseconds(1));
    }
    const auto end = rig.End();
    rig.Key(VK_LEFT);
    EXPECT_EQ(duration_cast<milliseconds>(end - rig.End()),
              duration_cast<milliseconds>(rig.Length() * history::kPanStep));
    EXPECT_FALSE(rig.Controller().FollowsLive());
    rig.Key(VK_LEFT);
    rig.Key(VK_RIGHT);
    EXPECT_LT(rig.End(), end);
    rig.Key(VK_HOME);
    EXPECT_TRUE(rig.Controller().FollowsLive());
    EXPECT_EQ(rig.End(), rig.newest);
    // From a span button: + zooms, and the span stays checked.
    HWND span = rig.Chart().SpanButton(history::ChartSpan::TenMinutes);
    SetFocus(span);
    const milliseconds length = rig.Length();
    rig.Key(VK_ADD);
    EXPECT_LT(rig.Length(), length);
    EXPECT_EQ(SendMessageW(span, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The span button again: the preset's length, following the live end.
    SendMessageW(span, BM_CLICK, 0, 0);
    rig.Settle();
    EXPECT_EQ(rig.Length(), ten);
}

// The cursor's reading is in the chart and in what a screen reader reads, after the keys
// that work there; the mouse puts it under itself, leaving the area takes it away, and
// Shift+→ walks the columns from the first.
TEST(Win32ChartExplore, CursorTextIsReadWithTheSummaryAndTheKeys) {
    ExploreRig rig;
    const std::wstring keys = Utf16(history::text::kKeysHelp);
    EXPECT_TRUE(rig.Layout().cursorText.empty());
    EXPECT_NE(rig.Spoken().find(keys), std::wstring::npos) << Utf8(rig.Spoken());

    rig.Mouse(WM_MOUSEMOVE, rig.MiddleX());
    const std::string pointed = rig.Layout().cursorText;
    ASSERT_FALSE(pointed.empty());
    EXPECT_NE(rig.Spoken().find(Utf16(pointed)), std::wstring::npos) << Utf8(rig.Spoken());
    EXPECT_EQ(rig.Spoken().rfind(Utf16(rig.Layout().summary), 0), 0u);
    EXPECT_NE(rig.Spoken().find(keys), std::wstring::npos);
    SendMessageW(rig.Area(), WM_MOUSELEAVE, 0, 0);
    rig.Settle();
    EXPECT_TRUE(rig.Layout().cursorText.empty());
    EXPECT_EQ(rig.Spoken().find(Utf16(pointed)), std::wstring::npos);

    SetFocus(rig.Area());
    rig.KeyWith(VK_SHIFT, VK_RIGHT);
    const std::string first = rig.Layout().cursorText;
    ASSERT_FALSE(first.empty());
    EXPECT_NE(rig.Spoken().find(Utf16(first)), std::wstring::npos);
    rig.KeyWith(VK_SHIFT, VK_RIGHT);
    EXPECT_NE(rig.Layout().cursorText, first) << "one column on";
    rig.KeyWith(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(rig.Layout().cursorText, first);
    EXPECT_TRUE(rig.Controller().FollowsLive()) << "the cursor moved, not the view";
}

// The list starts at the meter's mode and draws the quantity picked: gamma's samples are no
// dose; the check puts the value axis in decades and back.
TEST(Win32ChartExplore, QuantityListAndLogCheckChooseWhatIsDrawn) {
    ExploreRig rig;
    HWND list = rig.Chart().QuantityList();
    ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0),
              static_cast<LRESULT>(std::size(text::kModeItems)));
    for (int i = 0; i < static_cast<int>(std::size(text::kModeItems)); ++i) {
        wchar_t item[64] = {};
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        EXPECT_EQ(Utf8(item), text::kModeItems[i]);
    }
    EXPECT_EQ(rig.Controller().Quantity(), MODE_GAMMA);
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), ModeListIndex(MODE_GAMMA));
    const std::size_t gamma = rig.Layout().figures.count;
    EXPECT_GE(gamma, 600u) << "ten minutes of samples a second apart";

    const auto pick = [&](int mode) {
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(ModeListIndex(mode)), 0);
        SendMessageW(rig.Chart().Handle(), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        rig.Settle();
    };
    pick(MODE_DOSE);
    EXPECT_EQ(rig.Controller().Quantity(), MODE_DOSE);
    EXPECT_EQ(rig.Layout().figures.count, 0u) << "the gamma samples are gaps for the dose";
    pick(MODE_GAMMA);
    EXPECT_EQ(rig.Layout().figures.count, gamma);

    HWND check = rig.Chart().LogScaleCheck();
    EXPECT_EQ(WindowTextOf(check), Utf16(history::text::kLogScale));
    const double linearHigh = rig.Layout().axisHigh;
    SendMessageW(check, BM_CLICK, 0, 0);
    rig.Settle();
    EXPECT_TRUE(rig.Controller().LogScale());
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_NE(rig.Layout().axisHigh, linearHigh) << "a decade's end, not a linear tick's";
    SendMessageW(check, BM_CLICK, 0, 0);
    rig.Settle();
    EXPECT_FALSE(rig.Controller().LogScale());
    EXPECT_EQ(rig.Layout().axisHigh, linearHigh);
}

// A folder of the test's own under the system's temporary folder, removed with what it holds.
class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        m_path = std::wstring(base) + L"pelmar-chart-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~TempFolder() {
        for (const std::wstring& name : Files()) DeleteFileW((m_path + L"\\" + name).c_str());
        RemoveDirectoryW(m_path.c_str());
    }
    const std::wstring& Path() const { return m_path; }
    std::vector<std::wstring> Files() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found{};
        HANDLE find = FindFirstFileW((m_path + L"\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (FindNextFileW(find, &found));
        FindClose(find);
        return names;
    }

private:
    std::wstring m_path;
};

std::vector<std::uint8_t> FileBytes(const std::wstring& path) {
    std::vector<std::uint8_t> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD got = 0;
    if (!bytes.empty())
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    CloseHandle(file);
    return bytes;
}

struct Asked {
    int times = 0;
    HWND owner = nullptr;
    std::wstring folder, proposed;
};

// The save dialog answered with `answer` (a path in the folder, or nothing), noting what it
// was asked.
Win32ChartWindow::PictureChooser Answer(Asked& asked, std::wstring answer) {
    return [&asked, answer](HWND owner, const std::wstring& folder, const std::wstring& proposed) {
        ++asked.times;
        asked.owner = owner;
        asked.folder = folder;
        asked.proposed = proposed;
        return answer;
    };
}

// The button and Ctrl+S ask in the documents folder with a dated name; the file is the chart
// as drawn, at the area's size, read back pixel for pixel as a viewer reads it.
TEST(Win32ChartExplore, SavedPictureIsTheChartAsDrawn) {
    ExploreRig rig;
    TempFolder folder;
    Asked asked;
    const std::wstring path = folder.Path() + L"\\" + L"график.png";
    rig.Chart().SetPictureChooser(Answer(asked, path));
    EXPECT_EQ(WindowTextOf(rig.Chart().SaveButton()), Utf16(history::text::kSavePicture));
    SendMessageW(rig.Chart().SaveButton(), BM_CLICK, 0, 0);
    rig.Settle();
    ASSERT_EQ(asked.times, 1);
    EXPECT_EQ(asked.owner, rig.Chart().Handle());
    EXPECT_EQ(asked.folder, DocumentsFolder());
    EXPECT_FALSE(asked.folder.empty());
    EXPECT_TRUE(std::regex_match(Utf8(asked.proposed),
                                 std::regex(R"(pelmar-chart-\d{4}-\d\d-\d\d-\d{4}\.png)")))
        << Utf8(asked.proposed);

    const std::vector<std::uint8_t> png = FileBytes(path);
    const PngRead read = ReadPng(png);
    ASSERT_EQ(read.error, "");
    RECT client{};
    GetClientRect(rig.Area(), &client);
    ASSERT_EQ(read.width, static_cast<std::uint32_t>(client.right));
    ASSERT_EQ(read.height, static_cast<std::uint32_t>(client.bottom));
    const std::size_t rows = (std::size_t{read.width} * 3 + 1) * read.height;
    EXPECT_EQ(png.size(), 8 + 25 + 12 + (2 + rows + 5 * ((rows + 65534) / 65535) + 4) + 12);
    // The same pixels as the layout painted into a picture of its own here.
    const RgbPicture drawn = ChartPicture(
        rig.Layout(),
        reinterpret_cast<HFONT>(SendMessageW(rig.Chart().SaveButton(), WM_GETFONT, 0, 0)));
    ASSERT_EQ(drawn.rgb.size(), read.argb.size() * 3);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < read.argb.size(); ++i) {
        const std::uint32_t expected = 0xFF000000u | std::uint32_t{drawn.rgb[i * 3]} << 16 |
                                       std::uint32_t{drawn.rgb[i * 3 + 1]} << 8 |
                                       drawn.rgb[i * 3 + 2];
        differing += read.argb[i] != expected ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
    // The plot's white and the reading's ink are there.
    const history::Rgb plot = history::RgbOf(history::Fill::Plot);
    const history::ChartRect& r = rig.Layout().plot;
    const std::uint32_t inside =
        read.argb[std::size_t(r.top + 2) * read.width + std::size_t(r.left + 2)];
    EXPECT_EQ(inside,
              0xFF000000u | std::uint32_t{plot.r} << 16 | std::uint32_t{plot.g} << 8 | plot.b);
    const history::Rgb ink = history::RgbOf(history::Ink::Reading);
    const std::uint32_t reading =
        0xFF000000u | std::uint32_t{ink.r} << 16 | std::uint32_t{ink.g} << 8 | ink.b;
    EXPECT_NE(std::find(read.argb.begin(), read.argb.end(), reading), read.argb.end());

    // Ctrl+S from any control asks again.
    SetFocus(rig.Chart().SpanButton(history::ChartSpan::OneHour));
    rig.KeyWith(VK_CONTROL, 'S');
    EXPECT_EQ(asked.times, 2);
    EXPECT_EQ(folder.Files(), std::vector<std::wstring>{L"график.png"});
}

TEST(Win32ChartExplore, CancelledSaveWritesNothing) {
    ExploreRig rig;
    TempFolder folder;
    Asked asked;
    rig.Chart().SetPictureChooser(Answer(asked, L""));
    BoxAnswerer boxes(IDOK);
    rig.Chart().SavePicture();
    EXPECT_EQ(asked.times, 1);
    EXPECT_TRUE(folder.Files().empty());
    EXPECT_TRUE(boxes.Seen().empty());
}

// A path that cannot be written: one message with the system's reason, and no file.
TEST(Win32ChartExplore, FailedSaveSaysWhyAndLeavesNoFile) {
    ExploreRig rig;
    TempFolder folder;
    Asked asked;
    const std::wstring missing = folder.Path() + L"\\нет такой папки\\рисунок.png";
    rig.Chart().SetPictureChooser(Answer(asked, missing));
    BoxAnswerer boxes(IDOK);
    rig.Chart().SavePicture();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    const BoxSeen& box = boxes.Seen()[0];
    EXPECT_EQ(box.text.rfind(Utf16(history::text::kPictureNotSaved), 0), 0u) << Utf8(box.text);
    EXPECT_GT(box.text.size(), Utf16(history::text::kPictureNotSaved).size()) << "with a reason";
    EXPECT_EQ(box.icon, IDI_EXCLAMATION);
    EXPECT_TRUE(box.hadOwner);
    EXPECT_TRUE(folder.Files().empty());
}

}  // namespace
}  // namespace pelmar
