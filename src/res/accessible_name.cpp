// Accessible names from the template's geometry: labels on a field's row, inside the same
// group box, the left one first.
#include "res/accessible_name.h"

#include <algorithm>

#include "res/control_ids.h"

namespace pelmar {
namespace {

// A drop-down's template height includes its open list; its row is the closed box.
constexpr int kRowHeight = 14;
// How far to the right of a field a label may stand and still be the field's own.
constexpr int kRightLabelGap = 16;

struct ClockPart {
    int id;
    const char* part;
};

// The clock row's label says "time" or "date"; which part a field holds is ours to add.
constexpr ClockPart kClockParts[] = {
    {IDC_HOUR, "часы"},
    {IDC_TIME_SEP, "разделитель"},
    {IDC_MINUTE, "минуты"},
    {IDC_DAY, "день"},
    {IDC_DATE_SEP1, "разделитель"},
    {IDC_MONTH, "месяц"},
    {IDC_DATE_SEP2, "разделитель"},
    {IDC_YEAR, "год"},
};

// The height a control covers while closed.
int ShownHeight(const ControlTemplate& c) {
    return c.kind == ControlKind::DropDownList ? std::min(c.height, kRowHeight) : c.height;
}

bool Contains(const ControlTemplate& box, const ControlTemplate& c) {
    return c.x >= box.x && c.y >= box.y && c.x + c.width <= box.x + box.width &&
           c.y + ShownHeight(c) <= box.y + box.height;
}

// The innermost group box around a control, or nullptr.
const ControlTemplate* GroupOf(const DialogTemplate& tmpl, const ControlTemplate& c) {
    const ControlTemplate* group = nullptr;
    for (std::size_t i = 0; i < tmpl.controlCount; ++i) {
        const ControlTemplate& g = tmpl.controls[i];
        if (g.kind != ControlKind::GroupBox || !Contains(g, c)) continue;
        if (!group || g.width * g.height < group->width * group->height) group = &g;
    }
    return group;
}

bool SameRow(const ControlTemplate& label, const ControlTemplate& field) {
    const int top = field.y;
    const int bottom = field.y + ShownHeight(field);
    return label.y < bottom && label.y + label.height > top;
}

const ControlTemplate* LabelOf(const DialogTemplate& tmpl, const ControlTemplate& field) {
    const ControlTemplate* group = GroupOf(tmpl, field);
    const ControlTemplate* left = nullptr;
    const ControlTemplate* right = nullptr;
    for (std::size_t i = 0; i < tmpl.controlCount; ++i) {
        const ControlTemplate& l = tmpl.controls[i];
        if (l.kind != ControlKind::StaticText || l.text == nullptr || *l.text == '\0') continue;
        if (GroupOf(tmpl, l) != group || !SameRow(l, field)) continue;
        if (l.x < field.x) {
            if (!left || l.x > left->x) left = &l;
        } else if (l.x >= field.x + field.width &&
                   l.x - (field.x + field.width) <= kRightLabelGap) {
            if (!right || l.x < right->x) right = &l;
        }
    }
    if (left) return left;
    if (right) return right;
    return group;
}

}  // namespace

std::size_t LabelIndexOf(const DialogTemplate& tmpl, std::size_t index) {
    if (index >= tmpl.controlCount) return tmpl.controlCount;
    const ControlTemplate& c = tmpl.controls[index];
    if (c.kind != ControlKind::Edit && c.kind != ControlKind::DropDownList) {
        return tmpl.controlCount;
    }
    const ControlTemplate* label = LabelOf(tmpl, c);
    return label ? static_cast<std::size_t>(label - tmpl.controls) : tmpl.controlCount;
}

std::string AccessibleName(const DialogTemplate& tmpl, std::size_t index) {
    if (index >= tmpl.controlCount) return {};
    const ControlTemplate& c = tmpl.controls[index];
    switch (c.kind) {
        case ControlKind::StaticText:
        case ControlKind::ProgressBar:
            return {};
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::CheckBox:
        case ControlKind::GroupBox:
            return c.text ? c.text : "";
        case ControlKind::Edit:
        case ControlKind::DropDownList:
            break;
    }
    const ControlTemplate* label = LabelOf(tmpl, c);
    std::string name = label && label->text ? label->text : "";
    for (const ClockPart& p : kClockParts) {
        if (p.id == c.id) name += std::string(", ") + p.part;
    }
    return name;
}

}  // namespace pelmar
