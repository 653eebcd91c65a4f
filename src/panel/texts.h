// Every text the operator sees, in one place, as UTF-8.
#pragma once

namespace pelmar::text {

inline constexpr const char* kLinkLost = "Нарушена связь с прибором";
inline constexpr const char* kNotFound = "Прибор не найден";
inline constexpr const char* kAskResetDose = "Сбросить дозу ?";
inline constexpr const char* kAskClearLog = "Очистить журнал ?";

}  // namespace pelmar::text
