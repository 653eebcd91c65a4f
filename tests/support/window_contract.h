// The panel operations' rules that the panel's logic relies on, as one table of cases run
// over every window: the panel model, the Qt window and the Win32 window. A breach comes
// back as a line naming its case, so each suite reports it in its own test framework.
#pragma once

#include <string>
#include <vector>

#include "panel/panel_window.h"

namespace pelmar {

// What a window system shows, read past the panel operations.
class ShownControls {
public:
    virtual ~ShownControls() = default;
    virtual int BarPosition(int id) = 0;
    virtual std::vector<std::string> ListItems(int id) = 0;  // UTF-8, top to bottom
    virtual std::string Text(int id) = 0;                    // UTF-8
    virtual std::string Caption() = 0;
    virtual bool Checked(int id) = 0;
    // The text the operator types into an edit (the window system's own change, not an
    // operation of the panel).
    virtual void Type(int id, const std::string& text) = 0;
};

struct BarCase {
    const char* name;
    int position;
    int shown;
};

// Given in this order over the range 0..100 the connect sequence sets; each case moves what
// the bar shows. INT_MIN is what `BarPosition` gives for a reading far below zero.
extern const std::vector<BarCase> kBarCases;

// The range 0..100, then each of kBarCases in turn.
std::vector<std::string> BarContractBreaches(PanelWindow& window, ShownControls& shown, int id);

// The list emptied, filled by insertion at explicit, appending and refused indexes, selected
// inside and outside what it holds, and emptied again.
std::vector<std::string> ListContractBreaches(PanelWindow& window, ShownControls& shown, int id);

// Cyrillic texts given to a static text, an edit and the caption, and typed into the edit;
// a check box's mark set and read.
std::vector<std::string> TextContractBreaches(PanelWindow& window, ShownControls& shown);

// The breaches one to a line, for a failure message.
std::string Joined(const std::vector<std::string>& breaches);

}  // namespace pelmar
