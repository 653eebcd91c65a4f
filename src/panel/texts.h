// Every text the operator sees, as UTF-8, but for two columns of device/'s tables: the units
// of each mode (mode_table.h) and the name of each device kind (kind_table.h).
#pragma once

namespace pelmar::text {

inline constexpr const char* kLinkLost = "Нарушена связь с прибором";
inline constexpr const char* kNotFound = "Прибор не найден";
inline constexpr const char* kAskResetDose = "Сбросить дозу ?";
inline constexpr const char* kAskClearLog = "Очистить журнал ?";

// The record of the readings in a file.
inline constexpr const char* kRecordStopped = "Запись в файл остановлена";
inline constexpr const char* kRecordNotOpened = "Не удалось открыть файл для записи";
inline constexpr const char* kRecordNotARecord =
    "Этот файл не является записью показаний: дописывать в него нельзя";
inline constexpr const char* kRecordOnMeterDisk =
    "На диск прибора запись не ведётся: выберите файл на другом диске";
// The record's file deleted or replaced while the record runs, and the record going on in
// the file now at its path.
inline constexpr const char* kRecordFileDeleted = "Файл записи удалён";
inline constexpr const char* kRecordFileReplaced = "Файл записи заменён другим файлом";
inline constexpr const char* kRecordGoesOn = "Запись продолжена в файле";

// Separators of the clock row.
inline constexpr const char* kTimeSeparator = ":";
inline constexpr const char* kDateSeparator = "/";

// List entries, in the order they are shown.
inline constexpr const char* kModeItems[] = {"Гамма", "Доза", "Бета", "Альфа", "Поиск"};
inline constexpr const char* kVoiceItems[] = {"Выкл", "30 сек", "60 сек", "120 сек"};
inline constexpr const char* kLogIntervalItems[] = {"Выкл", "1 мин", "5 мин", "30 мин", "60 мин"};

// The panel's menu (context menu, and on Windows the system menu) and the About box.
inline constexpr const char* kMenuChart = "График…";
inline constexpr const char* kMenuChartKey = "F2";
inline constexpr const char* kMenuRecord = "Записывать в файл…";
inline constexpr const char* kMenuOpenRecord = "Открыть запись…";
inline constexpr const char* kMenuAbout = "О программе…";
inline constexpr const char* kAboutTitle = "О программе";
inline constexpr const char* kAboutWhat = "Панель управления дозиметром-радиометром";
inline constexpr const char* kAboutLicence = "Лицензия: MIT";
inline constexpr const char* kAboutMeter = "Прибор:";
inline constexpr const char* kAboutNoMeter = "не подключён";
inline constexpr const char* kAboutRecord = "Запись в файл:";
inline constexpr const char* kAboutNoRecord = "не ведётся";

// The desktop's notifications of the alarm: "Тревога: KVELTA-6 Номер 4321" over
// "Показание 1.25 мЗв/ч, порог 0.30 мкЗв/ч".
inline constexpr const char* kNoticeAlarm = "Тревога";
inline constexpr const char* kNoticeAlarmEnded = "Тревога окончена";
inline constexpr const char* kNoticeSerial = "Номер";
inline constexpr const char* kNoticeReading = "Показание";
inline constexpr const char* kNoticeThresholdFirst = "Порог";
inline constexpr const char* kNoticeThresholdNext = ", порог";
// What choosing the notification does, where the desktop names its actions.
inline constexpr const char* kNoticeShowPanel = "Показать панель";

}  // namespace pelmar::text
