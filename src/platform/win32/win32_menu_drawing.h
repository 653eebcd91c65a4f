// The panel's menu items drawn by the panel in its own font. Windows draws a menu in the
// system's menu font, which does not follow the DPI the panel's fonts grow with (Wine keeps it
// at its small default whatever LogPixels says), so the menu stood small beside the panel.
// Each item keeps its text for screen readers: as the item's string, and in the MSAAMENUINFO
// its data points at, which is where they look for an owner-drawn item's name.
#pragma once

#include "platform/win32/windows_api.h"
// After windows.h, on which it builds.
#include <oleacc.h>

#include <memory>
#include <string>
#include <vector>

#include "panel/panel_menu.h"

namespace pelmar {

class DrawnMenuItems {
public:
    DrawnMenuItems() = default;
    DrawnMenuItems(const DrawnMenuItems&) = delete;
    DrawnMenuItems& operator=(const DrawnMenuItems&) = delete;

    // Appends each item to `menu`, owner-drawn, checked and enabled as it says. The texts
    // live here until Clear: the menu must be gone (or its items removed) before then.
    void Append(HMENU menu, const std::vector<MenuItem>& items);
    void Clear() { m_entries.clear(); }

    // WM_MEASUREITEM and WM_DRAWITEM of an item appended here, in `font`: the text's height
    // and its margins make the item's, and the check mark's column is as wide as the item is
    // high. False for any other item, which is left to its owner.
    bool Measure(HWND window, HFONT font, MEASUREITEMSTRUCT& measure) const;
    bool Draw(HFONT font, const DRAWITEMSTRUCT& draw) const;

private:
    // MSAAMENUINFO first: a screen reader reads the item's data as one.
    struct Entry {
        MSAAMENUINFO msaa;
        std::wstring shown;  // the text, and the key after a tab, as a plain item has them
        std::wstring text;
        std::wstring key;
    };
    const Entry* Find(ULONG_PTR data) const;
    std::vector<std::unique_ptr<Entry>> m_entries;
};

}  // namespace pelmar
