// Template 102: the panel window and its 40 controls, in the order they are created, which is
// also their stacking order and the Tab order.
#include "res/dialog_template.h"

#include "res/control_ids.h"

namespace pelmar {
namespace {

using K = ControlKind;

// These short names stand for the header's style bits unchanged, so a row joins them with | and a
// bit left out leaves that behaviour off.
constexpr unsigned kLeft = kAlignLeft;
constexpr unsigned kCenter = kAlignCenter;
constexpr unsigned kRight = kAlignRight;
constexpr unsigned kTab = kTabStop;
// The hour field is the one clock edit without this bit, so it takes no more text than fits its 9
// units, while the other clock edits scroll.
constexpr unsigned kAuto = kAutoScroll;
// The clock fields look like plain text: no frame, one per number or separator.
constexpr unsigned kClockField = kNoBorder | kTab;

// Positions carry meaning beyond layout: accessible names come from them, so moving a label can
// rename a field. The voice list ends at 194 + 42 = 236 and its label starts at 244, a gap of 8
// within the 16 allowed. Clock fields abut: the hour ends at 39 + 9 = 48, where its separator
// starts, and that ends at 55, where the minutes start, so widening one means shifting those after
// it. Tab visits hour, minute, day, month and year before the three separators, because those rows
// come last.
const ControlTemplate kControls[] = {
    {IDC_WRITE_LOG, K::PushButton, "Записать в  журнал", 90, 178, 78, 14, kTab},
    {IDOK, K::DefaultPushButton, "OK", 288, 131, 50, 16, kHidden | kTab},
    {IDC_CLEAR_LOG, K::PushButton, "Очистить журнал", 13, 178, 72, 14, kTab},
    {IDC_MODE, K::DropDownList, "", 12, 46, 48, 90, kSortFlag | kTab},
    {IDC_RESET_DOSE, K::PushButton, "Сбросить дозу", 11, 100, 72, 14, kTab},
    {IDC_THRESHOLD, K::Edit, "", 254, 100, 46, 13, kRight | kAuto | kThinEdge | kTab},
    {IDC_LOG_INTERVAL, K::DropDownList, "", 120, 142, 47, 97, kVScroll | kSortFlag | kTab},
    {IDC_VOICE, K::DropDownList, "", 194, 141, 42, 97, kVScroll | kVScrollKept | kSortFlag | kTab},
    {IDC_CLICKS, K::CheckBox, "Щелчки", 194, 160, 40, 10, kTab},
    {IDC_BACKLIGHT, K::CheckBox, "Подсветка", 194, 176, 52, 10, kTab},
    {IDC_SUBTRACT_BG, K::CheckBox, "Вычитать фон", 14, 104, 64, 8, kTab},
    {IDC_SET_CLOCK, K::PushButton, "Установить время и дату от ПК", 221, 6, 120, 14, kTab},
    {IDC_MEASURE_GROUP, K::GroupBox, "Измерение", 6, 21, 342, 99, kStyleNone},
    {IDC_LOG_COUNT, K::StaticText, "", 120, 160, 47, 13, kCenter | kSunkenEdge},
    {IDCANCEL, K::PushButton, "Выход", 290, 181, 50, 16, kTab},
    {IDC_VALUE, K::StaticText, "", 82, 33, 169, 39, kCenter | kThinEdge},
    {IDC_PROGRESS, K::ProgressBar, "", 12, 76, 329, 12, kBorder | kThinEdge},
    {IDC_VOICE_LABEL, K::StaticText, "Голос", 244, 142, 26, 8, kLeft},
    {IDC_INTERVAL_LABEL, K::StaticText, "Периодичность записей", 12, 142, 90, 8, kLeft},
    {IDC_COUNT_LABEL, K::StaticText, "Количество записей", 12, 160, 90, 8, kLeft},
    {IDC_AUX, K::StaticText, "", 251, 33, 89, 21, kCenter | kThinEdge},
    {IDC_THRESHOLD_UNIT, K::StaticText, "мкЗв/ч", 304, 103, 40, 8, kLeft},
    {IDC_LOG_GROUP, K::GroupBox, "Журнал", 6, 126, 167, 72, kStyleNone},
    {IDC_SETTINGS_GROUP, K::GroupBox, "Установки", 179, 126, 96, 73, kStyleNone},
    {IDC_DATE_LABEL, K::StaticText, "Дата", 111, 8, 21, 8, kLeft},
    {IDC_TIME_LABEL, K::StaticText, "Время", 13, 8, 24, 8, kLeft},
    {IDC_BACKGROUND, K::StaticText, "", 79, 101, 47, 12, kCenter | kThinEdge},
    {IDC_STATIC, K::StaticText, "0", 12, 89, 30, 8, kLeft},
    {IDC_SCALE_MAX, K::StaticText, "3000 мкЗв/ч", 245, 90, 96, 8, kRight},
    {IDC_HOUR, K::Edit, "", 39, 7, 9, 12, kRight | kClockField},
    {IDC_MINUTE, K::Edit, "", 55, 7, 11, 12, kLeft | kAuto | kClockField},
    {IDC_DAY, K::Edit, "", 131, 7, 9, 12, kRight | kAuto | kClockField},
    {IDC_MONTH, K::Edit, "", 147, 7, 9, 12, kCenter | kAuto | kClockField},
    {IDC_YEAR, K::Edit, "", 164, 7, 9, 12, kLeft | kAuto | kClockField},
    {IDC_THRESHOLD_LABEL, K::StaticText, "Порог", 225, 102, 24, 8, kLeft},
    {IDC_BACKGROUND_UNIT, K::StaticText, "мкЗв/ч", 129, 103, 40, 8, kLeft},
    {IDC_VALUE_UNIT, K::StaticText, "мкЗв/ч", 251, 54, 89, 18, kCenter | kThinEdge},
    {IDC_TIME_SEP, K::Edit, "", 48, 7, 7, 12, kCenter | kAuto | kClockField},
    {IDC_DATE_SEP1, K::Edit, "", 140, 7, 7, 12, kCenter | kAuto | kClockField},
    {IDC_DATE_SEP2, K::Edit, "", 156, 7, 8, 12, kCenter | kAuto | kClockField},
};

}  // namespace

// Hands out one shared object that lives until the program ends, so callers may keep the reference
// and pointers into its controls.
const DialogTemplate& PanelTemplate() {
    // Built on the first call and reused afterwards. It points at the table above instead of
    // copying it, and the count is computed from the array's size, so a row added there is counted
    // without an edit here.
    static const DialogTemplate t{
        102,       "KVELTA-9 Номер 1 (Изг. 22-ДЕК-09)",   356, 205, {"Tahoma", 12, 700, 204},
        kControls, sizeof kControls / sizeof kControls[0]};
    return t;
}

}  // namespace pelmar
