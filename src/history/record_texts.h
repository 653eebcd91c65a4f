// The texts of a record read back that the operator sees, as UTF-8.
#pragma once

namespace pelmar::history::text {

inline constexpr const char* kRecordEmpty = "Файл пуст: в нём нет записи показаний";
inline constexpr const char* kRecordNoHeader =
    "Этот файл не является записью показаний: в первой строке нет заголовка записи";
// Followed by the count, then kRecordFirstBadLine and the line's number, then ")".
inline constexpr const char* kRecordBadLines = "Пропущено строк с ошибкой:";
inline constexpr const char* kRecordFirstBadLine = "(первая — строка";

}  // namespace pelmar::history::text
