// The identifiers of the panel's controls, shared by the template data and the panel logic.
#pragma once

namespace pelmar {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDC_PROGRESS = 1001;
constexpr int IDC_MODE = 1003;
constexpr int IDC_THRESHOLD = 1004;
constexpr int IDC_VOICE = 1006;
constexpr int IDC_LOG_INTERVAL = 1009;
constexpr int IDC_CLICKS = 1010;
constexpr int IDC_BACKLIGHT = 1011;
constexpr int IDC_RESET_DOSE = 1014;
constexpr int IDC_CLEAR_LOG = 1015;
constexpr int IDC_SUBTRACT_BG = 1016;
constexpr int IDC_WRITE_LOG = 1017;
constexpr int IDC_SET_CLOCK = 1018;
constexpr int IDC_MEASURE_GROUP = 1019;
constexpr int IDC_LOG_GROUP = 1021;
constexpr int IDC_SETTINGS_GROUP = 1022;
constexpr int IDC_INTERVAL_LABEL = 1024;
constexpr int IDC_VOICE_LABEL = 1025;
constexpr int IDC_COUNT_LABEL = 1026;
constexpr int IDC_LOG_COUNT = 1027;
constexpr int IDC_DATE_LABEL = 1030;
constexpr int IDC_TIME_LABEL = 1031;
constexpr int IDC_VALUE = 1032;
constexpr int IDC_AUX = 1033;
constexpr int IDC_THRESHOLD_LABEL = 1034;
constexpr int IDC_THRESHOLD_UNIT = 1035;
constexpr int IDC_BACKGROUND = 1036;
constexpr int IDC_BACKGROUND_UNIT = 1037;
constexpr int IDC_HOUR = 1039;
constexpr int IDC_MINUTE = 1040;
constexpr int IDC_DAY = 1041;
constexpr int IDC_MONTH = 1042;
constexpr int IDC_YEAR = 1043;
constexpr int IDC_SCALE_MAX = 1044;
constexpr int IDC_VALUE_UNIT = 1045;
constexpr int IDC_TIME_SEP = 1046;
constexpr int IDC_DATE_SEP1 = 1047;
constexpr int IDC_DATE_SEP2 = 1048;
constexpr int IDC_STATIC = -1;  // the "0" label under the bar has no identifier

// Dialog results and the refresh timer.
constexpr int ID_REFRESH_TIMER = 1;

}  // namespace pelmar
