// The panel's menus drawn in the panel's own font, under Wine: each item owner-drawn and still
// carrying its text for a screen reader; measured from the dialog's font, so it grows with the
// DPI as the panel does (dpi_144.sh runs this at 144 too); drawn with the highlight, the grayed
// text, the check mark and the key on the right; and still sending its command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "panel/control_ids.h"
#include "panel/panel_menu.h"
#include "platform/win32/win32_menu_drawing.h"  // MSAAMENUINFO, after the Windows headers
#include "window_rig.h"

namespace pelmar {
namespace {

struct ItemSeen {
    UINT id = 0;
    UINT type = 0;
    std::wstring text;
    std::wstring readerText;  // what the item's MSAAMENUINFO says; empty without one
    ULONG_PTR data = 0;
    UINT state = 0;
};

std::vector<ItemSeen> ItemsOf(HMENU menu) {
    std::vector<ItemSeen> items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = 128;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        if ((info.fType & MFT_SEPARATOR) != 0 || info.wID >= 0xF000) continue;  // the system's
        ItemSeen seen{info.wID, info.fType, text, {}, info.dwItemData, info.fState};
        const auto* msaa = reinterpret_cast<const MSAAMENUINFO*>(info.dwItemData);
        if (msaa != nullptr && msaa->dwMSAASignature == static_cast<DWORD>(MSAA_MENU_SIG)) {
            seen.readerText.assign(msaa->pszWText, msaa->cchWText);
        }
        items.push_back(seen);
    }
    return items;
}

// What the context menu held and what the panel measured of each item, taken while it is
// open: a tracker is a plain function.
HWND g_panel = nullptr;
std::vector<ItemSeen> g_items;
std::vector<MEASUREITEMSTRUCT> g_measured;

int NoteAndMeasure(HMENU menu, POINT, HWND) {
    g_items = ItemsOf(menu);
    g_measured.clear();
    for (const ItemSeen& item : g_items) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemID = item.id;
        measure.itemData = item.data;
        SendMessageW(g_panel, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        g_measured.push_back(measure);
    }
    return 0;
}

struct MenuRig : WindowRig {
    MenuRig() {
        window.SetMenuTracker(&NoteAndMeasure);
        EXPECT_TRUE(Open());
        window.KillTimer(ID_REFRESH_TIMER);
        g_panel = window.Handle();
        g_items.clear();
    }
    HFONT PanelFont() const {
        return reinterpret_cast<HFONT>(SendMessageW(window.Handle(), WM_GETFONT, 0, 0));
    }
};

// The text's size in the panel's font, and the font's height.
SIZE ExtentInPanelFont(HWND panel, HFONT font, const std::wstring& text, int& fontHeight) {
    HDC dc = GetDC(panel);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    fontHeight = metrics.tmHeight;
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(panel, dc);
    return size;
}

MEASUREITEMSTRUCT Measured(HWND panel, const ItemSeen& item) {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemID = item.id;
    measure.itemData = item.data;
    SendMessageW(panel, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    return measure;
}

const std::vector<std::wstring> kTexts = {L"График…\tF2", L"Записывать в файл…", L"Открыть запись…",
                                          L"О программе…"};

TEST(Win32PanelMenu, ContextItemsAreOwnerDrawnKeepTheirTextAndAreMeasuredFromThePanelsFont) {
    MenuRig rig;
    rig.Press(VK_APPS);
    ASSERT_EQ(g_items.size(), rig.dialog->PanelMenu().size());
    ASSERT_EQ(g_measured.size(), g_items.size());
    HFONT font = rig.PanelFont();
    ASSERT_NE(font, nullptr);
    for (std::size_t i = 0; i < g_items.size(); ++i) {
        const ItemSeen& item = g_items[i];
        SCOPED_TRACE(i);
        EXPECT_NE(item.type & MFT_OWNERDRAW, 0u);
        // The string a plain item has, and the one a screen reader takes from the data.
        if (i < kTexts.size()) {
            EXPECT_EQ(item.text, kTexts[i]);
        }
        EXPECT_EQ(item.readerText, item.text);

        const std::wstring shown = item.text.substr(0, item.text.find(L'\t'));
        const std::wstring key = item.text.find(L'\t') == std::wstring::npos
                                     ? L""
                                     : item.text.substr(item.text.find(L'\t') + 1);
        int fontHeight = 0;
        const SIZE text = ExtentInPanelFont(rig.window.Handle(), font, shown, fontHeight);
        const SIZE keyText = ExtentInPanelFont(rig.window.Handle(), font, key, fontHeight);
        const MEASUREITEMSTRUCT& measure = g_measured[i];
        // Taller than the panel's text, with no more than its height again of margins.
        EXPECT_GT(static_cast<int>(measure.itemHeight), fontHeight);
        EXPECT_LE(static_cast<int>(measure.itemHeight), 2 * fontHeight);
        // The check mark's column, the text and the key, a gap between them.
        EXPECT_GE(static_cast<int>(measure.itemWidth),
                  static_cast<int>(measure.itemHeight) + text.cx + keyText.cx)
            << "text " << text.cx << ", key " << keyText.cx;
    }
    // Where the system's menu font stays small (Wine at 144 DPI), the items outgrow it.
    if (const char* dpi = std::getenv("PELMAR_EXPECT_DPI");
        dpi != nullptr && std::string(dpi) == "144") {
        int fontHeight = 0;
        ExtentInPanelFont(rig.window.Handle(), font, L"x", fontHeight);
        EXPECT_GE(fontHeight, 16) << "the panel's font at 144 DPI";
    }
}

TEST(Win32PanelMenu, SystemMenuItemsAreOwnerDrawnAndSendTheirCommands) {
    MenuRig rig;
    HMENU system = GetSystemMenu(rig.window.Handle(), FALSE);
    ASSERT_NE(system, nullptr);
    SendMessageW(rig.window.Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system),
                 MAKELPARAM(0, 1));
    const std::vector<ItemSeen> items = ItemsOf(system);
    const std::vector<MenuItem> menu = rig.dialog->PanelMenu();
    ASSERT_EQ(items.size(), menu.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].id, static_cast<UINT>(menu[i].id));
        EXPECT_NE(items[i].type & MFT_OWNERDRAW, 0u);
        EXPECT_EQ(items[i].readerText, items[i].text);
        EXPECT_EQ((items[i].state & MFS_GRAYED) != 0, !menu[i].enabled);
        EXPECT_GT(Measured(rig.window.Handle(), items[i]).itemHeight, 0u);
    }
    // The chart's item, as the system menu sends it.
    SendMessageW(rig.window.Handle(), WM_SYSCOMMAND, IDM_CHART, 0);
    rig.Pump();
    ASSERT_NE(rig.window.Chart(), nullptr);
    EXPECT_TRUE(rig.window.Chart()->Visible());
}

// An item drawn into a bitmap of its own, `width` wide: its background at the right edge, and
// how many pixels of each column are in `ink`.
struct Drawn {
    COLORREF background = 0;
    std::vector<int> inkPerColumn;
    // The ink within columns [from, to).
    int Ink(int from, int to) const {
        int sum = 0;
        for (int x = std::max(from, 0); x < std::min(to, static_cast<int>(inkPerColumn.size()));
             ++x) {
            sum += inkPerColumn[static_cast<std::size_t>(x)];
        }
        return sum;
    }
};

Drawn DrawItem(HWND panel, const ItemSeen& item, UINT state, int width, int height, COLORREF ink) {
    HDC screen = GetDC(panel);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = item.id;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hwndItem = reinterpret_cast<HWND>(GetSystemMenu(panel, FALSE));
    draw.hDC = dc;
    draw.rcItem = RECT{0, 0, width, height};
    draw.itemData = item.data;
    SendMessageW(panel, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    Drawn drawn;
    drawn.background = GetPixel(dc, width - 1, 0);
    drawn.inkPerColumn.assign(static_cast<std::size_t>(width), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(dc, x, y) == ink) ++drawn.inkPerColumn[static_cast<std::size_t>(x)];
        }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(panel, screen);
    return drawn;
}

// Each item drawn half as wide again as it asked, as a menu widens its items to the widest.
TEST(Win32PanelMenu, ItemsDrawTheHighlightTheGrayedTextTheCheckMarkAndTheKeyOnTheRight) {
    MenuRig rig;
    HWND panel = rig.window.Handle();
    const std::vector<ItemSeen> items = ItemsOf(GetSystemMenu(panel, FALSE));
    ASSERT_GE(items.size(), 3u);
    const ItemSeen& chart = items[0];  // "График…" with F2
    const ItemSeen& record = items[1];
    const MEASUREITEMSTRUCT measure = Measured(panel, chart);
    const int width = static_cast<int>(measure.itemWidth) * 3 / 2;
    const int height = static_cast<int>(measure.itemHeight);
    ASSERT_GT(height, 0);
    int fontHeight = 0;
    const int textWidth = ExtentInPanelFont(panel, rig.PanelFont(), L"График…", fontHeight).cx;
    const int keyWidth = ExtentInPanelFont(panel, rig.PanelFont(), L"F2", fontHeight).cx;
    const COLORREF text = GetSysColor(COLOR_MENUTEXT);

    const Drawn plain = DrawItem(panel, chart, 0, width, height, text);
    EXPECT_EQ(plain.background, GetSysColor(COLOR_MENU));
    EXPECT_EQ(plain.Ink(0, height), 0) << "no check mark";
    EXPECT_GT(plain.Ink(height, height + textWidth), 0) << "the text after the mark's column";
    // F2 at the right edge, nothing between it and the text.
    const int keyStart = width - height / 2 - keyWidth;
    EXPECT_EQ(plain.Ink(height + textWidth + 2, keyStart - 2), 0);
    EXPECT_GT(plain.Ink(keyStart, width - height / 2), 0);
    EXPECT_EQ(plain.Ink(width - height / 2 + 1, width), 0);

    const Drawn selected =
        DrawItem(panel, chart, ODS_SELECTED, width, height, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(selected.background, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(selected.Ink(height, height + textWidth), 0);

    const Drawn checked = DrawItem(panel, record, ODS_CHECKED, width, height, text);
    EXPECT_GT(checked.Ink(0, height), 0) << "the check mark in its column";
    EXPECT_GT(checked.Ink(height, width), 0);

    const Drawn grayed =
        DrawItem(panel, record, ODS_GRAYED, width, height, GetSysColor(COLOR_GRAYTEXT));
    EXPECT_GT(grayed.Ink(height, width), 0);
    EXPECT_EQ(DrawItem(panel, record, ODS_GRAYED, width, height, text).Ink(0, width), 0)
        << "nothing in the text's colour";

    // Another window's item is not the panel's to measure.
    MEASUREITEMSTRUCT foreign{};
    foreign.CtlType = ODT_MENU;
    foreign.itemData = reinterpret_cast<ULONG_PTR>(&foreign);
    SendMessageW(panel, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&foreign));
    EXPECT_EQ(foreign.itemHeight, 0u);
}

}  // namespace
}  // namespace pelmar
