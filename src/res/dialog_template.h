// The panel's dialog template as data: the window and its 40 controls in creation order,
// in dialog units, with the styles that change behaviour.
#pragma once

#include <cstddef>

namespace pelmar {

enum class ControlKind {
    StaticText,
    Edit,
    PushButton,
    DefaultPushButton,
    CheckBox,  // automatic: toggles its own mark before its handler runs
    GroupBox,
    DropDownList,
    ProgressBar,
};

enum ControlStyle : unsigned {
    kStyleNone = 0,
    kTabStop = 1u << 0,
    kHidden = 1u << 1,
    kAlignLeft = 1u << 2,
    kAlignCenter = 1u << 3,
    kAlignRight = 1u << 4,
    kAutoScroll = 1u << 5,  // edits: text scrolls; without it no more than fits is taken
    kNoBorder = 1u << 6,    // edits: no frame
    kThinEdge = 1u << 7,    // thin sunken edge
    kSunkenEdge = 1u << 8,  // deeper sunken edge
    kBorder = 1u << 9,      // plain frame
    kSortFlag = 1u << 10,   // set in the template, never takes effect
    kVScroll = 1u << 11,
    kVScrollKept = 1u << 12,  // scroll bar stays, disabled, when items fit
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;         // UTF-8
    int x, y, width, height;  // dialog units; a drop-down's height includes its open list
    unsigned styles;
};

struct FontTemplate {
    const char* face;
    int pointSize;
    int weight;   // 700 bold
    int charSet;  // 204 Cyrillic, as Windows numbers character sets
};

struct DialogTemplate {
    int resourceId;
    const char* caption;  // UTF-8
    int width, height;    // dialog units
    FontTemplate font;
    const ControlTemplate* controls;
    std::size_t controlCount;
};

// Template 102, the panel.
const DialogTemplate& PanelTemplate();

}  // namespace pelmar
