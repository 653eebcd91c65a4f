// The chart window and the panel's menu on the Win32 window, under Wine: F2, the right
// button, Shift+F10, the Menu key and the system menu; the chart following the tick with one
// paint per new sample and none without; Escape and the close box closing it alone; the
// panel's exit closing it; the About box; the text a screen reader reads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "panel/control_ids.h"
#include "panel/panel_menu.h"
#include "panel/texts.h"
#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_chart_window.h"
#include "window_rig.h"

namespace pelmar {
namespace {

// A copy taken while the menu is open, so a test can still check it after the tracker has
// returned. ItemsOf fills it by position, so the order of the fields matters.
struct SeenItem {
    int id;
    std::wstring text;
    bool checked;
    bool grayed;
};

// The menu trackers below keep what they were shown here: a function pointer has no
// context of its own.
std::vector<SeenItem> g_items;
// The command NoteAndPick answers with. 0 stands for a menu left without a choice.
int g_pick = 0;

// Reads the items by position, since separators and submenus have no command id of their own to
// look them up by. Texts longer than 127 characters would be cut by the buffer.
std::vector<SeenItem> ItemsOf(HMENU menu) {
    std::vector<SeenItem> items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // GetMenuItemID answers 0 for a separator and (UINT)-1 for a submenu; the cast turns the
        // latter into the -1 tested next.
        const auto id = static_cast<int>(GetMenuItemID(menu, i));
        if (id == 0 || id == -1) continue;  // separators and submenus
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        items.push_back({id, text, (state & MF_CHECKED) != 0, (state & MF_GRAYED) != 0});
    }
    return items;
}

// Takes the tracker's place: it shows nothing and waits for no input, but notes the items and
// returns at once with the command the test chose beforehand.
int NoteAndPick(HMENU menu, POINT, HWND) {
    g_items = ItemsOf(menu);
    return g_pick;
}

// The globals outlive a test, so each rig starts them afresh. A test must therefore set g_pick
// after it has made its rig, or the constructor resets it to 0.
struct ChartRig : ChartWindowRig {
    ChartRig() {
        window.SetMenuTracker(&NoteAndPick);
        g_items.clear();
        g_pick = 0;
    }
};

// The chart's key after a tab, which the menu shows on the right.
const std::vector<std::wstring> kItems = {L"График…\tF2", L"Записывать в файл…", L"Открыть запись…",
                                          L"О программе…"};

// Lets a test compare all the texts and their order with kItems in one expectation.
std::vector<std::wstring> TextsOf(const std::vector<SeenItem>& items) {
    std::vector<std::wstring> texts;
    for (const SeenItem& i : items) texts.push_back(i.text);
    return texts;
}

TEST(Win32ChartWindow, F2OpensTheChartBesideThePanel) {
    ChartRig rig;
    // Taken before the key is pressed, so that equality further down means opening the chart added
    // no command.
    const std::vector<std::string> before = rig.Commands();
    rig.Press(VK_F2);
    ASSERT_NE(rig.Chart(), nullptr);
    HWND chart = rig.Chart()->Handle();
    EXPECT_TRUE(rig.Chart()->Visible());
    EXPECT_EQ(WindowTextOf(chart), L"График");
    // An owned window stays above its owner and is destroyed with it, yet is not confined to the
    // owner's client area as a child would be.
    EXPECT_EQ(GetWindow(chart, GW_OWNER), rig.window.Handle());
    EXPECT_NE(GetWindowLongW(chart, GWL_STYLE) & WS_THICKFRAME, 0) << "resizable";
    EXPECT_TRUE(IsWindowVisible(rig.window.Handle()));
    EXPECT_TRUE(IsWindowEnabled(rig.window.Handle())) << "non-modal: the panel takes input";
    EXPECT_EQ(rig.Commands(), before);
    // Again: the same chart, in front.
    rig.window.SetFocus(IDC_WRITE_LOG);
    // The focus is on a panel control again, so this is the key pressed in the panel while the
    // chart is already open. The unchanged handle shows that no second window was made.
    rig.Press(VK_F2);
    EXPECT_EQ(rig.Chart()->Handle(), chart);
}

// A window that answers WM_GETFONT with null gives an all-zero LOGFONTW, so its lfHeight is 0.
LOGFONTW FontOf(HWND window) {
    LOGFONTW font{};
    auto handle = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (handle != nullptr) GetObjectW(handle, sizeof font, &font);
    return font;
}

// The width of `text` in the control's own font.
SIZE TextExtentIn(HWND control, const std::wstring& text) {
    HDC dc = GetDC(control);
    // A DC from GetDC normally starts with the system font, so without this selection the extent
    // would be measured in the wrong one. The old font goes back before the DC is released.
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
}

// The chart's texts are the size of the panel's, whatever the DPI (dpi_144.sh runs this at
// 144 too), and each control is wide and high enough for its label: the spans and the check
// beside their marks, the list's every quantity beside its arrow.
TEST(Win32ChartWindow, TextsAreThePanelsSizeAndFitTheirButtons) {
    ChartRig rig;
    rig.OpenChart();
    Win32ChartWindow* chart = rig.Chart();
    ASSERT_NE(chart, nullptr);
    const LOGFONTW panel = FontOf(rig.window.Handle());
    // Guards the comparisons below: if neither window told its font, both heights would be 0 and
    // would pass as equal.
    ASSERT_NE(panel.lfHeight, 0);
    const int mark = GetSystemMetrics(SM_CXMENUCHECK);
    // Each control with the width it needs besides its label: a check mark's for the spans and the
    // check, none for the save button.
    std::vector<std::pair<HWND, int>> controls;
    for (const history::ChartSpan span : history::kChartSpans) {
        controls.push_back({chart->SpanButton(span), mark});
    }
    controls.push_back({chart->LogScaleCheck(), mark});
    controls.push_back({chart->SaveButton(), 0});
    for (const auto& [control, beside] : controls) {
        const std::wstring label = WindowTextOf(control);
        SCOPED_TRACE(Utf8(label));
        const LOGFONTW font = FontOf(control);
        EXPECT_EQ(font.lfHeight, panel.lfHeight);
        EXPECT_EQ(std::wstring(font.lfFaceName), std::wstring(panel.lfFaceName));
        const SIZE text = TextExtentIn(control, label);
        RECT client{};
        GetClientRect(control, &client);
        // A client rectangle starts at 0,0, so right and bottom are its width and height. A label
        // 60 wide beside a mark of 13 needs a client width of at least 73.
        EXPECT_GE(client.right, text.cx + beside);
        EXPECT_GE(client.bottom, text.cy);
    }
    HWND list = chart->QuantityList();
    EXPECT_EQ(FontOf(list).lfHeight, panel.lfHeight);
    RECT field{};
    GetClientRect(list, &field);
    // Any item may become the selected one, so the field must hold the widest. The scroll bar's
    // width stands for the arrow's.
    for (const char* item : text::kModeItems) {
        EXPECT_GE(field.right, TextExtentIn(list, Utf16(item)).cx + GetSystemMetrics(SM_CXVSCROLL))
            << item;
    }
    // Every control above the area, none over another.
    RECT area{};
    GetWindowRect(chart->Area(), &area);
    // Added only now because the loop above measures a control's own label, while the list was
    // measured by its items.
    controls.push_back({list, 0});
    for (const auto& [control, beside] : controls) {
        RECT rect{};
        GetWindowRect(control, &rect);
        if (control == list) rect.bottom = rect.top + field.bottom;  // the field, not its list
        EXPECT_LE(rect.bottom, area.top) << Utf8(WindowTextOf(control));
        for (const auto& other : controls) {
            if (other.first == control) continue;
            RECT otherRect{}, overlap{};
            GetWindowRect(other.first, &otherRect);
            if (other.first == list) otherRect.bottom = otherRect.top + field.bottom;
            // IntersectRect answers zero for an empty intersection, and right and bottom edges are
            // exclusive, so controls that merely touch pass.
            EXPECT_FALSE(IntersectRect(&overlap, &rect, &otherRect))
                << Utf8(WindowTextOf(control)) << " over " << Utf8(WindowTextOf(other.first));
        }
    }
}

TEST(Win32ChartWindow, MenuOpensByRightButtonShiftF10AndMenuKey) {
    ChartRig rig;
    HWND panel = rig.window.Handle();
    RECT r{};
    GetWindowRect(rig.Item(IDC_VALUE_UNIT), &r);
    // The ways are kept as functions so that each one runs inside the loop, after g_items has been
    // cleared.
    const struct {
        const char* what;
        std::function<void()> open;
    } ways[] = {
        {"right button",
         [&] {
             // WM_CONTEXTMENU carries screen coordinates, which is what GetWindowRect gave: a
             // point 2 pixels inside the unit's control.
             SendMessageW(panel, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel),
                          MAKELPARAM(r.left + 2, r.top + 2));
         }},
        {"Menu key", [&] { rig.Press(VK_APPS); }},
        {"Shift+F10",
         [&] {
             BYTE keys[256] = {};
             // The whole table is read first, so writing it back changes no key but Shift. The
             // high bit, 0x80, means the key is down.
             GetKeyboardState(keys);
             keys[VK_SHIFT] = 0x80;
             SetKeyboardState(keys);
             rig.Press(VK_F10);
             // The key state belongs to the thread, not to the rig: a Shift left down would reach
             // the tests that run later.
             keys[VK_SHIFT] = 0;
             SetKeyboardState(keys);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // Without this, a way that opens no menu would pass on the items the previous way left.
        g_items.clear();
        way.open();
        EXPECT_EQ(TextsOf(g_items), kItems);
        ASSERT_EQ(g_items.size(), 4u);
        EXPECT_EQ(g_items[0].id, IDM_CHART);
        EXPECT_EQ(g_items[1].id, IDM_RECORD);
        EXPECT_EQ(g_items[2].id, IDM_OPEN_RECORD);
        EXPECT_FALSE(g_items[2].grayed) << "a past record needs no files to record into";
        EXPECT_EQ(g_items[3].id, IDM_ABOUTBOX);
        // The rig gives the panel no files to record into: the check item is there, grayed.
        EXPECT_TRUE(g_items[1].grayed);
        EXPECT_FALSE(g_items[1].checked);
        EXPECT_FALSE(g_items[0].grayed);
    }
    // g_pick stayed 0, so three menus opened without a choice must not have opened the chart.
    EXPECT_EQ(rig.Chart(), nullptr);
}

TEST(Win32ChartWindow, MenuItemsOpenTheChartAndTheAboutBox) {
    ChartRig rig;
    g_pick = IDM_ABOUTBOX;
    {
        // Made before the key press, because the box opens and is answered while Press runs.
        BoxAnswerer boxes(IDOK);
        rig.Press(VK_APPS);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        const BoxSeen& box = boxes.Seen()[0];
        EXPECT_EQ(box.caption, L"О программе");
        EXPECT_EQ(box.icon, IDI_ASTERISK);
        // rfind from position 0 can match only at the start, so this checks the prefix without
        // fixing what follows it.
        EXPECT_EQ(box.text.rfind(L"pelmar ", 0), 0u);
        EXPECT_NE(box.text.find(L"Лицензия: MIT"), std::wstring::npos);
        EXPECT_NE(box.text.find(L"Прибор: " + WindowTextOf(rig.window.Handle())),
                  std::wstring::npos);
        EXPECT_NE(box.text.find(L"Запись в файл: не ведётся"), std::wstring::npos);
    }
    g_pick = IDM_CHART;
    rig.Press(VK_APPS);
    ASSERT_NE(rig.Chart(), nullptr);
    EXPECT_TRUE(rig.Chart()->Visible());
}

TEST(Win32ChartWindow, SystemMenuHoldsTheFourItems) {
    ChartRig rig;
    HWND panel = rig.window.Handle();
    // FALSE asks for the window's own copy of the system menu; TRUE would reset it to the default
    // one.
    HMENU system = GetSystemMenu(panel, FALSE);
    ASSERT_NE(system, nullptr);
    // The menu is never really opened, so the message that precedes its display is sent by hand.
    // The high word 1 marks it as the window menu.
    SendMessageW(panel, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, 1));
    std::vector<SeenItem> ours;
    // The system's own items, such as Move and Close, share this menu and are left out of the
    // comparison.
    for (const SeenItem& item : ItemsOf(system)) {
        if (item.id == IDM_CHART || item.id == IDM_RECORD || item.id == IDM_OPEN_RECORD ||
            item.id == IDM_ABOUTBOX) {
            ours.push_back(item);
        }
    }
    EXPECT_EQ(TextsOf(ours), kItems);
    ASSERT_EQ(ours.size(), 4u);
    EXPECT_TRUE(ours[1].grayed);
    // Choices from the system menu arrive as WM_SYSCOMMAND, not WM_COMMAND.
    SendMessageW(panel, WM_SYSCOMMAND, IDM_CHART, 0);
    rig.Pump();
    ASSERT_NE(rig.Chart(), nullptr);
    EXPECT_TRUE(rig.Chart()->Visible());
    {
        BoxAnswerer boxes(IDOK);
        SendMessageW(panel, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].caption, L"О программе");
    }
    EXPECT_FALSE(rig.window.Ended());
}

TEST(Win32ChartWindow, ChartFollowsTheTickOnePaintPerSample) {
    ChartRig rig;
    // The first sample, taken before the chart opens; with the three rates below it makes the
    // count of 4.
    rig.dialog->OnTimer(ID_REFRESH_TIMER);
    rig.OpenChart();
    Win32ChartWindow* chart = rig.Chart();
    ASSERT_NE(chart, nullptr);
    rig.Settle();
    const int painted = chart->Paints();
    ASSERT_GT(painted, 0);

    for (int i = 0; i < 3; ++i) rig.dialog->RefreshPanel();  // operator refreshes: no sample
    rig.Settle();
    EXPECT_EQ(chart->Paints(), painted);

    const char* rates[] = {"0.20", "0.35", "0.50"};
    for (const char* rate : rates) {
        rig.drives.SetStatus('E', StatusRecord::Full().Set('d', rate).Text());
        rig.dialog->OnTimer(ID_REFRESH_TIMER);
        // Settling inside the loop lets each sample be painted before the next one comes;
        // otherwise the paints would merge.
        rig.Settle();
    }
    EXPECT_EQ(chart->Paints(), painted + 3);
    EXPECT_DOUBLE_EQ(chart->Layout().figures.last, 0.50);
    EXPECT_EQ(chart->Layout().figures.count, 4u);
    // Two ticks before the loop runs: one paint.
    rig.dialog->OnTimer(ID_REFRESH_TIMER);
    // Invalid areas add up until WM_PAINT is handled, so both ticks share one paint: painted + 3
    // becomes painted + 4.
    rig.dialog->OnTimer(ID_REFRESH_TIMER);
    rig.Settle();
    EXPECT_EQ(chart->Paints(), painted + 4);
}

TEST(Win32ChartWindow, EscapeAndCloseBoxCloseOnlyTheChart) {
    const char* ways[] = {"Escape", "close box"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        ChartRig rig;
        rig.OpenChart();
        Win32ChartWindow* chart = rig.Chart();
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(chart->Visible());
        const std::vector<std::string> before = rig.Commands();
        if (std::string(way) == "Escape") {
            // Escape is pressed with the focus on a button, so the chart must catch it from its
            // child controls too.
            SetFocus(chart->SpanButton(history::ChartSpan::TenMinutes));
            rig.Press(VK_ESCAPE);
        } else {
            SendMessageW(chart->Handle(), WM_CLOSE, 0, 0);
            rig.Pump();
        }
        // The chart object is still used after closing, here and below: closing hides it and must
        // leave the object alive.
        EXPECT_FALSE(chart->Visible());
        EXPECT_TRUE(IsWindowVisible(rig.window.Handle()));
        EXPECT_FALSE(rig.window.Ended());
        EXPECT_EQ(rig.Commands(), before);
        // Closed, it follows the tick no more; opened again, it shows what came meanwhile.
        const int painted = chart->Paints();
        rig.dialog->OnTimer(ID_REFRESH_TIMER);
        rig.Settle();
        EXPECT_EQ(chart->Paints(), painted);
        rig.OpenChart();
        // Compared with the stream's own history, so the sample taken while the chart was hidden
        // has to be counted.
        EXPECT_EQ(chart->Layout().figures.count, rig.dialog->m_stream.History().Size());
    }
}

TEST(Win32ChartWindow, PanelExitClosesTheChart) {
    ChartRig rig;
    rig.OpenChart();
    ASSERT_NE(rig.Chart(), nullptr);
    // The handle is kept because the chart object may not be asked for it once the panel has
    // ended.
    HWND chart = rig.Chart()->Handle();
    ASSERT_TRUE(IsWindow(chart));
    rig.dialog->OnNotify(Notification::Clicked, IDCANCEL);
    rig.Pump();
    EXPECT_TRUE(rig.window.Ended());
    EXPECT_FALSE(IsWindow(chart));
}

TEST(Win32ChartWindow, SpanButtonsAndTheSummaryAScreenReaderReads) {
    ChartRig rig;
    // Without a tick before opening there would be no sample for the summary to name as the last
    // value.
    rig.dialog->OnTimer(ID_REFRESH_TIMER);
    rig.OpenChart();
    Win32ChartWindow* chart = rig.Chart();
    ASSERT_NE(chart, nullptr);
    rig.Settle();
    EXPECT_EQ(
        WindowTextOf(chart->Area()).rfind(L"График за 10 мин: последнее значение 0.11 мкЗв/ч", 0),
        0u)
        << Utf8(WindowTextOf(chart->Area()));
    EXPECT_EQ(SendMessageW(chart->SpanButton(history::ChartSpan::TenMinutes), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    // BM_CLICK acts as a user's click and notifies the parent; BM_SETCHECK would only move the
    // mark and leave Span() as it was.
    SendMessageW(chart->SpanButton(history::ChartSpan::OneDay), BM_CLICK, 0, 0);
    rig.Pump();
    EXPECT_EQ(chart->Span(), history::ChartSpan::OneDay);
    EXPECT_EQ(WindowTextOf(chart->Area()).rfind(L"График за 24 ч", 0), 0u);
    // Choosing one span must also clear the mark of the one before.
    EXPECT_EQ(SendMessageW(chart->SpanButton(history::ChartSpan::TenMinutes), BM_GETCHECK, 0, 0),
              BST_UNCHECKED);
}

}  // namespace
}  // namespace pelmar
