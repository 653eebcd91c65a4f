// The panel template: its window, and what must hold of its controls' order, identifiers,
// texts, styles and places.
#include "res/dialog_template.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "res/control_ids.h"

namespace pelmar {
namespace {

std::vector<ControlTemplate> Controls() {
    const DialogTemplate& t = PanelTemplate();
    return {t.controls, t.controls + t.controlCount};
}

const ControlTemplate* Find(int id) {
    const DialogTemplate& t = PanelTemplate();
    for (std::size_t i = 0; i < t.controlCount; ++i) {
        if (t.controls[i].id == id) return &t.controls[i];
    }
    return nullptr;
}

TEST(PanelTemplate, WindowIsTemplate102InBoldTahoma) {
    const DialogTemplate& t = PanelTemplate();
    EXPECT_EQ(t.resourceId, 102);
    EXPECT_STREQ(t.caption, "KVELTA-9 Номер 1 (Изг. 22-ДЕК-09)");
    EXPECT_EQ(t.width, 356);
    EXPECT_EQ(t.height, 205);
    EXPECT_STREQ(t.font.face, "Tahoma");
    EXPECT_EQ(t.font.pointSize, 12);
    EXPECT_EQ(t.font.weight, 700);
}

bool IsGroup(const ControlTemplate& c) {
    return c.kind == ControlKind::GroupBox;
}

// The box a control takes on the dialog; a drop-down's height in the template includes its
// open list, and closed it is one line high, as tall as an edit.
struct Box {
    int left, top, right, bottom;
};
Box BoxOf(const ControlTemplate& c) {
    constexpr int kClosedListHeight = 12;
    const int height = c.kind == ControlKind::DropDownList ? kClosedListHeight : c.height;
    return {c.x, c.y, c.x + c.width, c.y + height};
}
bool Inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(PanelTemplate, CreatesFortyControls) {
    EXPECT_EQ(PanelTemplate().controlCount, 40u);
}

// A frame holds whole controls: one that crosses a frame's edge is misplaced.
TEST(PanelTemplate, NoControlCrossesTheEdgeOfAFrame) {
    const std::vector<ControlTemplate> controls = Controls();
    int held = 0;
    for (std::size_t g = 0; g < controls.size(); ++g) {
        if (!IsGroup(controls[g])) continue;
        const Box frame = BoxOf(controls[g]);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (i == g) continue;
            SCOPED_TRACE("frame " + std::to_string(controls[g].id) + ", control " +
                         std::to_string(controls[i].id));
            const Box box = BoxOf(controls[i]);
            if (Inside(box, frame)) {
                ++held;
                EXPECT_FALSE(IsGroup(controls[i])) << "frames do not nest here";
            } else {
                EXPECT_FALSE(Overlap(box, frame)) << "crosses the frame's edge";
            }
        }
    }
    EXPECT_GT(held, 0);
}

TEST(PanelTemplate, IdentifiersAreUniqueExceptTheUnnamedLabel) {
    std::set<int> seen;
    int unnamed = 0;
    for (const ControlTemplate& c : Controls()) {
        if (c.id == IDC_STATIC) {
            ++unnamed;
            continue;
        }
        EXPECT_TRUE(seen.insert(c.id).second) << "duplicate id " << c.id;
    }
    EXPECT_EQ(unnamed, 1);
}

TEST(PanelTemplate, EveryControlLiesInsideTheWindow) {
    const DialogTemplate& t = PanelTemplate();
    for (const ControlTemplate& c : Controls()) {
        SCOPED_TRACE(c.id);
        EXPECT_GE(c.x, 0);
        EXPECT_GE(c.y, 0);
        EXPECT_GT(c.width, 0);
        EXPECT_GT(c.height, 0);
        EXPECT_LE(c.x + c.width, t.width);
        // A drop-down's height includes its open list, which may hang below the window.
        if (c.kind != ControlKind::DropDownList) {
            EXPECT_LE(c.y + c.height, t.height);
        }
    }
}

bool IsOperatorsControl(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::CheckBox:
        case ControlKind::Edit:
        case ControlKind::DropDownList:
            return true;
        case ControlKind::StaticText:
        case ControlKind::GroupBox:
        case ControlKind::ProgressBar:
            return false;
    }
    return false;
}

// Tab reaches every control the operator can act on, the hidden OK among them (the dialog
// manager skips it while hidden), and nothing that only shows.
TEST(PanelTemplate, TabStopsAreExactlyTheControlsTheOperatorActsOn) {
    int stops = 0;
    for (const ControlTemplate& c : Controls()) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ((c.styles & kTabStop) != 0, IsOperatorsControl(c.kind));
        stops += (c.styles & kTabStop) != 0 ? 1 : 0;
    }
    EXPECT_GT(stops, 0);
}

TEST(PanelTemplate, OnlyTheOkButtonIsHiddenAndItIsTheDefault) {
    for (const ControlTemplate& c : Controls()) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ((c.styles & kHidden) != 0, c.id == IDOK);
        EXPECT_EQ(c.kind == ControlKind::DefaultPushButton, c.id == IDOK);
    }
}

// Buttons, check boxes and frames say what they are; what the panel fills in (edits, lists,
// the bar) starts empty.
TEST(PanelTemplate, CaptionsWhereTheOperatorReadsThemAndEmptyFieldsElsewhere) {
    for (const ControlTemplate& c : Controls()) {
        SCOPED_TRACE(c.id);
        const std::string text = c.text;
        switch (c.kind) {
            case ControlKind::PushButton:
            case ControlKind::DefaultPushButton:
            case ControlKind::CheckBox:
            case ControlKind::GroupBox:
                EXPECT_FALSE(text.empty());
                EXPECT_EQ(text.find('&'), std::string::npos) << "no mnemonic";
                break;
            case ControlKind::Edit:
            case ControlKind::DropDownList:
            case ControlKind::ProgressBar:
                EXPECT_EQ(text, "");
                break;
            case ControlKind::StaticText:
                break;
        }
    }
}

// Each style bit belongs to the kinds the window applies it to; a row whose kind is wrong
// shows as a style its kind cannot carry.
TEST(PanelTemplate, StylesBelongToTheirKind) {
    const unsigned alignment = kAlignLeft | kAlignCenter | kAlignRight;
    for (const ControlTemplate& c : Controls()) {
        SCOPED_TRACE(c.id);
        const bool text = c.kind == ControlKind::StaticText || c.kind == ControlKind::Edit;
        const bool list = c.kind == ControlKind::DropDownList;
        const unsigned aligned = c.styles & alignment;
        EXPECT_EQ(text, aligned != 0) << "text controls are aligned, others not";
        EXPECT_TRUE(aligned == 0 || aligned == kAlignLeft || aligned == kAlignCenter ||
                    aligned == kAlignRight)
            << "one alignment";
        const unsigned edges = kThinEdge | kSunkenEdge | kBorder;
        EXPECT_TRUE((c.styles & (kAutoScroll | kNoBorder)) == 0 || c.kind == ControlKind::Edit);
        EXPECT_TRUE((c.styles & (kSortFlag | kVScroll | kVScrollKept)) == 0 || list);
        EXPECT_TRUE((c.styles & kVScrollKept) == 0 || (c.styles & kVScroll) != 0);
        EXPECT_TRUE((c.styles & kNoBorder) == 0 || (c.styles & edges) == 0);
        EXPECT_TRUE(c.kind != ControlKind::GroupBox || c.styles == 0u);
    }
}

// The reset button and the subtract box share a corner: the readout shows only one of them.
TEST(PanelTemplate, ResetButtonOverlapsSubtractBoxAndBackground) {
    auto overlaps = [](const ControlTemplate& a, const ControlTemplate& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    const ControlTemplate* reset = Find(IDC_RESET_DOSE);
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(overlaps(*reset, *Find(IDC_SUBTRACT_BG)));
    EXPECT_TRUE(overlaps(*reset, *Find(IDC_BACKGROUND)));
    EXPECT_FALSE(overlaps(*Find(IDC_SUBTRACT_BG), *Find(IDC_BACKGROUND)));
}

}  // namespace
}  // namespace pelmar
