// Every text of the chart window the operator sees or hears, as UTF-8.
#pragma once

namespace pelmar::history::text {

inline constexpr const char* kChartTitle = "График";
inline constexpr const char* kSpanTenMinutes = "10 мин";
inline constexpr const char* kSpanOneHour = "1 ч";
inline constexpr const char* kSpanOneDay = "24 ч";
inline constexpr const char* kNoData = "Нет данных";
inline constexpr const char* kMinimum = "Минимум";
inline constexpr const char* kMaximum = "Максимум";
inline constexpr const char* kMean = "Среднее";
// What the part shown gave: the dose of a dose rate and the time the alarm was on.
inline constexpr const char* kDose = "Доза";
inline constexpr const char* kAlarmTime = "Тревога";
// A length of time: "7 мин 30 с", "3 сут 4 ч".
inline constexpr const char* kSecondsShort = "с";
inline constexpr const char* kMinutesShort = "мин";
inline constexpr const char* kHoursShort = "ч";
inline constexpr const char* kDaysShort = "сут";
// The chart window's controls.
inline constexpr const char* kLogScale = "Логарифмическая шкала";
inline constexpr const char* kQuantity = "Величина";
inline constexpr const char* kSavePicture = "Сохранить рисунок…";
inline constexpr const char* kPictureSaved = "Рисунок сохранён: ";
inline constexpr const char* kPictureNotSaved = "Рисунок не сохранён: ";
// The window's keys, for its accessible description and the README.
inline constexpr const char* kKeysHelp =
    "Колесо мыши, + и − — масштаб; перетаскивание, ← и → — сдвиг; Home — к текущему времени; "
    "Shift+← и Shift+→ — курсор по столбцам; Ctrl+S — сохранить рисунок; Esc — закрыть";
// The summary a screen reader reads, in pieces.
inline constexpr const char* kSummaryOver = "График за";
inline constexpr const char* kSummaryLast = "последнее значение";
inline constexpr const char* kSummaryAlarms = "периоды тревоги";
inline constexpr const char* kSummaryNoAlarms = "нет";
inline constexpr const char* kSummaryCursor = "курсор";

}  // namespace pelmar::history::text
