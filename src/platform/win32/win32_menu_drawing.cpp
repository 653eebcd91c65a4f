// The panel's owner-drawn menu items: measured from the panel's font, drawn as the system draws
// a plain item (the highlight, the grayed text, the check mark, the key on the right).
#include "platform/win32/win32_menu_drawing.h"

#include <algorithm>

#include "platform/win32/utf16_text.h"

namespace pelmar {

namespace {

// The font selected into a device context for as long as this lives.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
    ~Selected() { SelectObject(m_dc, m_old); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

SIZE TextSize(HDC dc, const std::wstring& text) {
    SIZE size{};
    if (!text.empty())
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// A quarter of the text's height above and below it, as the system's menus leave about.
int ItemHeight(const TEXTMETRICW& metrics) {
    return metrics.tmHeight + metrics.tmExternalLeading + metrics.tmHeight / 2;
}

// The check mark as two strokes in the text's colour, sized by its column: drawn, not taken
// from Marlett, which a new Wine prefix lacks (a letter "a" would show instead).
void DrawCheckMark(HDC dc, const RECT& box, COLORREF colour) {
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    HPEN pen = CreatePen(PS_SOLID, std::max(1, h / 10), colour);
    if (pen == nullptr) return;
    const POINT stroke[] = {{box.left + w * 3 / 10, box.top + h / 2},
                            {box.left + w * 9 / 20, box.top + h * 13 / 20},
                            {box.left + w * 7 / 10, box.top + h * 7 / 20}};
    {
        Selected chosen(dc, pen);
        Polyline(dc, stroke, 3);
    }
    DeleteObject(pen);
}

}  // namespace

void DrawnMenuItems::Append(HMENU menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        auto entry = std::make_unique<Entry>();
        entry->text = Utf16(item.text);
        entry->key = Utf16(item.key);
        entry->shown = item.key.empty() ? entry->text : entry->text + L"\t" + entry->key;
        entry->msaa.dwMSAASignature = static_cast<DWORD>(MSAA_MENU_SIG);
        entry->msaa.cchWText = static_cast<DWORD>(entry->shown.size());
        entry->msaa.pszWText = entry->shown.data();

        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_DATA;
        info.fType = MFT_OWNERDRAW;
        info.fState = (item.checked ? MFS_CHECKED : MFS_UNCHECKED) |
                      (item.enabled ? MFS_ENABLED : MFS_GRAYED);
        info.wID = static_cast<UINT>(item.id);
        info.dwItemData = reinterpret_cast<ULONG_PTR>(entry.get());
        info.dwTypeData = entry->shown.data();
        info.cch = static_cast<UINT>(entry->shown.size());
        if (InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info)) {
            m_entries.push_back(std::move(entry));
        }
    }
}

const DrawnMenuItems::Entry* DrawnMenuItems::Find(ULONG_PTR data) const {
    for (const std::unique_ptr<Entry>& entry : m_entries) {
        if (reinterpret_cast<ULONG_PTR>(entry.get()) == data) return entry.get();
    }
    return nullptr;
}

bool DrawnMenuItems::Measure(HWND window, HFONT font, MEASUREITEMSTRUCT& measure) const {
    if (measure.CtlType != ODT_MENU) return false;
    const Entry* entry = Find(measure.itemData);
    if (entry == nullptr) return false;
    HDC dc = GetDC(window);
    if (dc == nullptr) return false;
    TEXTMETRICW metrics{};
    SIZE text{};
    SIZE key{};
    {
        Selected chosen(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
        GetTextMetricsW(dc, &metrics);
        text = TextSize(dc, entry->text);
        key = TextSize(dc, entry->key);
    }
    ReleaseDC(window, dc);
    const int height = ItemHeight(metrics);
    // The check mark's column, the text, a gap as wide as that column before the key, and
    // half of it at the right edge.
    const int gap = key.cx > 0 ? height : 0;
    measure.itemHeight = static_cast<UINT>(height);
    measure.itemWidth = static_cast<UINT>(height + text.cx + gap + key.cx + height / 2);
    return true;
}

bool DrawnMenuItems::Draw(HFONT font, const DRAWITEMSTRUCT& draw) const {
    if (draw.CtlType != ODT_MENU) return false;
    const Entry* entry = Find(draw.itemData);
    if (entry == nullptr) return false;
    HDC dc = draw.hDC;
    const RECT& item = draw.rcItem;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    const bool grayed = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    FillRect(dc, &item, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, GetSysColor(grayed     ? COLOR_GRAYTEXT
                                                            : selected ? COLOR_HIGHLIGHTTEXT
                                                                       : COLOR_MENUTEXT));

    const int column = item.bottom - item.top;
    if ((draw.itemState & ODS_CHECKED) != 0) {
        DrawCheckMark(dc, RECT{item.left, item.top, item.left + column, item.bottom},
                      GetTextColor(dc));
    }
    {
        Selected chosen(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
        // The keyboard's underlines only while the menu was opened from the keyboard.
        const UINT prefix = (draw.itemState & ODS_NOACCEL) != 0 ? DT_HIDEPREFIX : 0;
        RECT text{item.left + column, item.top, item.right - column / 2, item.bottom};
        DrawTextW(dc, entry->text.c_str(), static_cast<int>(entry->text.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | prefix);
        if (!entry->key.empty()) {
            DrawTextW(dc, entry->key.c_str(), static_cast<int>(entry->key.size()), &text,
                      DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    return true;
}

}  // namespace pelmar
