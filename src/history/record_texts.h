// The texts of a record read back that the operator sees, as UTF-8.
#pragma once

namespace pelmar::history::text {

inline constexpr const char* kRecordEmpty = "Файл пуст: в нём нет записи показаний";
inline constexpr const char* kRecordNoHeader =
    "Этот файл не является записью показаний: в первой строке нет заголовка записи";
// Followed by the count, then kRecordFirstBadLine and the line's number, then ")".
inline constexpr const char* kRecordBadLines = "Пропущено строк с ошибкой:";
inline constexpr const char* kRecordFirstBadLine = "(первая — строка";
// A record that opened but whose bytes could not be read, followed by the system's reason.
inline constexpr const char* kRecordUnreadable = "Не удалось прочитать запись";
// A record that could not be opened, followed by its path and the system's reason.
inline constexpr const char* kRecordNotOpened = "Не удалось открыть запись";

}  // namespace pelmar::history::text
