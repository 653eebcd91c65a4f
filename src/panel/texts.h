// Every text the operator sees, in one place, as UTF-8.
#pragma once

namespace pelmar::text {

inline constexpr const char* kLinkLost = "Нарушена связь с прибором";
inline constexpr const char* kNotFound = "Прибор не найден";
inline constexpr const char* kAskResetDose = "Сбросить дозу ?";
inline constexpr const char* kAskClearLog = "Очистить журнал ?";

// Units of the readout. The gamma and dose units go up in steps of 1000.
inline constexpr const char* kGammaUnits[] = {"мкЗв/ч", "мЗв/ч", "Зв/ч"};
inline constexpr const char* kDoseUnits[] = {"мкЗв", "мЗв", "Зв"};
inline constexpr const char* kFluxUnit = "1/мин*см2";
inline constexpr const char* kCountUnit = "1/мин";

// Separators of the clock row.
inline constexpr const char* kTimeSeparator = ":";
inline constexpr const char* kDateSeparator = "/";

// List entries, in the order they are shown.
inline constexpr const char* kModeItems[] = {"Гамма", "Доза", "Бета", "Альфа", "Поиск"};
inline constexpr const char* kVoiceItems[] = {"Выкл", "30 сек", "60 сек", "120 сек"};
inline constexpr const char* kLogIntervalItems[] = {"Выкл", "1 мин", "5 мин", "30 мин", "60 мин"};

}  // namespace pelmar::text
