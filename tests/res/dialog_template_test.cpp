// The panel template: its controls, their order, identifiers, texts, styles and places.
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
    EXPECT_EQ(t.font.charSet, 204);
}

TEST(PanelTemplate, CreatesFortyControlsInStackingOrder) {
    const std::vector<int> order = {
        IDC_WRITE_LOG,
        IDOK,
        IDC_CLEAR_LOG,
        IDC_MODE,
        IDC_RESET_DOSE,
        IDC_THRESHOLD,
        IDC_LOG_INTERVAL,
        IDC_VOICE,
        IDC_CLICKS,
        IDC_BACKLIGHT,
        IDC_SUBTRACT_BG,
        IDC_SET_CLOCK,
        IDC_MEASURE_GROUP,
        IDC_LOG_COUNT,
        IDCANCEL,
        IDC_VALUE,
        IDC_PROGRESS,
        IDC_VOICE_LABEL,
        IDC_INTERVAL_LABEL,
        IDC_COUNT_LABEL,
        IDC_AUX,
        IDC_THRESHOLD_UNIT,
        IDC_LOG_GROUP,
        IDC_SETTINGS_GROUP,
        IDC_DATE_LABEL,
        IDC_TIME_LABEL,
        IDC_BACKGROUND,
        IDC_STATIC,
        IDC_SCALE_MAX,
        IDC_HOUR,
        IDC_MINUTE,
        IDC_DAY,
        IDC_MONTH,
        IDC_YEAR,
        IDC_THRESHOLD_LABEL,
        IDC_BACKGROUND_UNIT,
        IDC_VALUE_UNIT,
        IDC_TIME_SEP,
        IDC_DATE_SEP1,
        IDC_DATE_SEP2,
    };
    std::vector<int> ids;
    for (const ControlTemplate& c : Controls()) ids.push_back(c.id);
    EXPECT_EQ(ids, order);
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

TEST(PanelTemplate, TabStopsAreTheOperatorsControlsAndTheHiddenOk) {
    const std::set<int> expected = {
        IDC_WRITE_LOG,  IDOK,          IDC_CLEAR_LOG,    IDC_MODE,
        IDC_RESET_DOSE, IDC_THRESHOLD, IDC_LOG_INTERVAL, IDC_VOICE,
        IDC_CLICKS,     IDC_BACKLIGHT, IDC_SUBTRACT_BG,  IDC_SET_CLOCK,
        IDCANCEL,       IDC_HOUR,      IDC_MINUTE,       IDC_DAY,
        IDC_MONTH,      IDC_YEAR,      IDC_TIME_SEP,     IDC_DATE_SEP1,
        IDC_DATE_SEP2,
    };
    std::set<int> tabStops;
    for (const ControlTemplate& c : Controls()) {
        if (c.styles & kTabStop) tabStops.insert(c.id);
    }
    EXPECT_EQ(tabStops, expected);
}

TEST(PanelTemplate, OnlyTheOkButtonIsHiddenAndItIsTheDefault) {
    for (const ControlTemplate& c : Controls()) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ((c.styles & kHidden) != 0, c.id == IDOK);
        EXPECT_EQ(c.kind == ControlKind::DefaultPushButton, c.id == IDOK);
    }
}

struct KindCase {
    int id;
    ControlKind kind;
    const char* text;
    unsigned styles;  // the styles that change behaviour, exactly
};

TEST(PanelTemplate, ControlsHaveTheirKindTextAndStyles) {
    const KindCase cases[] = {
        {IDC_WRITE_LOG, ControlKind::PushButton, "Записать в  журнал", kTabStop},
        {IDC_MODE, ControlKind::DropDownList, "", kSortFlag | kTabStop},
        {IDC_LOG_INTERVAL, ControlKind::DropDownList, "", kVScroll | kSortFlag | kTabStop},
        {IDC_VOICE, ControlKind::DropDownList, "", kVScroll | kVScrollKept | kSortFlag | kTabStop},
        {IDC_SUBTRACT_BG, ControlKind::CheckBox, "Вычитать фон", kTabStop},
        {IDC_HOUR, ControlKind::Edit, "", kAlignRight | kNoBorder | kTabStop},
        {IDC_MINUTE, ControlKind::Edit, "", kAlignLeft | kAutoScroll | kNoBorder | kTabStop},
        {IDC_TIME_SEP, ControlKind::Edit, "", kAlignCenter | kAutoScroll | kNoBorder | kTabStop},
        {IDC_THRESHOLD, ControlKind::Edit, "", kAlignRight | kAutoScroll | kThinEdge | kTabStop},
        {IDC_VALUE, ControlKind::StaticText, "", kAlignCenter | kThinEdge},
        {IDC_VALUE_UNIT, ControlKind::StaticText, "мкЗв/ч", kAlignCenter | kThinEdge},
        {IDC_LOG_COUNT, ControlKind::StaticText, "", kAlignCenter | kSunkenEdge},
        {IDC_PROGRESS, ControlKind::ProgressBar, "", kBorder | kThinEdge},
        {IDC_SCALE_MAX, ControlKind::StaticText, "3000 мкЗв/ч", kAlignRight},
        {IDC_STATIC, ControlKind::StaticText, "0", kAlignLeft},
        {IDC_MEASURE_GROUP, ControlKind::GroupBox, "Измерение", kStyleNone},
        {IDCANCEL, ControlKind::PushButton, "Выход", kTabStop},
    };
    for (const KindCase& k : cases) {
        SCOPED_TRACE(k.id);
        const ControlTemplate* c = Find(k.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, k.kind);
        EXPECT_EQ(std::string(c->text), k.text);
        EXPECT_EQ(c->styles, k.styles);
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
