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
// The summary a screen reader reads, in pieces.
inline constexpr const char* kSummaryOver = "График за";
inline constexpr const char* kSummaryLast = "последнее значение";
inline constexpr const char* kSummaryAlarms = "периоды тревоги";
inline constexpr const char* kSummaryNoAlarms = "нет";

}  // namespace pelmar::history::text
