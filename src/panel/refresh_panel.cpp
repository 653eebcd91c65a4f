// RefreshPanel: one poll, then every measurement control rewritten from the device state in
// a fixed order, and the settings echo last.
#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"
#include "panel/readout_format.h"
#include "panel/settings_echo.h"
#include "panel/texts.h"

namespace pelmar {

namespace {

void ShowClock(const DeviceState& s, PanelWindow& window) {
    window.SetText(IDC_HOUR, ClockFieldText(s.m_nHour));
    window.SetText(IDC_TIME_SEP, text::kTimeSeparator);
    window.SetText(IDC_MINUTE, ClockFieldText(s.m_nMinute));
    window.SetText(IDC_DAY, ClockFieldText(s.m_nDay));
    window.SetText(IDC_DATE_SEP1, text::kDateSeparator);
    window.SetText(IDC_MONTH, ClockFieldText(s.m_nMonth));
    window.SetText(IDC_DATE_SEP2, text::kDateSeparator);
    window.SetText(IDC_YEAR, ClockFieldText(s.m_nYear));
}

// The reset button and the background controls share a corner: one set shows at a time.
void ShowDoseModeControls(const DeviceState& s, PanelWindow& window) {
    const bool dose = s.m_nMode == MODE_DOSE;
    window.Show(IDC_RESET_DOSE, dose);
    window.Show(IDC_SUBTRACT_BG, !dose);
    window.Show(IDC_BACKGROUND, !dose);
    window.Show(IDC_BACKGROUND_UNIT, !dose);
}

// A mode outside 0..4 has no reading: its texts keep what they showed and the bar empties.
void ShowReading(const DeviceState& s, PanelWindow& window) {
    const std::optional<ReadingTexts> reading = ReadingOf(s);
    if (reading) {
        window.SetText(IDC_VALUE, reading->value);
        window.SetText(IDC_VALUE_UNIT, reading->unit);
    }
    window.SetPos(IDC_PROGRESS, reading ? reading->barPosition : 0);
}

// The alarm is seen as well as heard: the reading turns red while the meter reports it, also
// where no sound device plays the alarm.
void ShowAlarmState(const DeviceState& s, int& shown, PanelWindow& window) {
    const int alarm = AlarmOn(s) ? 1 : 0;
    if (alarm == shown) return;
    window.ShowAlarm(IDC_VALUE, alarm != 0);
    shown = alarm;
}

void ShowBackground(const DeviceState& s, PanelWindow& window) {
    if (const std::optional<BackgroundTexts> background = BackgroundOf(s)) {
        window.SetText(IDC_BACKGROUND, background->value);
        window.SetText(IDC_BACKGROUND_UNIT, background->unit);
    }
}

void ShowThreshold(const DeviceState& s, PanelWindow& window) {
    if (const std::optional<ThresholdTexts> threshold = ThresholdOf(s)) {
        window.SetText(IDC_THRESHOLD_UNIT, threshold->unit);
        window.SetText(IDC_SCALE_MAX, threshold->scaleMax);
        window.SetText(IDC_THRESHOLD, threshold->value);
    }
}

}  // namespace

void CPelmarDlg::RefreshPanel() {
    // A failed poll has been reported inside ReadStatus; the panel still shows what the
    // last good poll left.
    ReadStatus();
    if (!m_bEditingClock) ShowClock(*this, m_window);
    ShowDoseModeControls(*this, m_window);
    ShowReading(*this, m_window);
    ShowAlarmState(*this, m_bAlarmShown, m_window);
    m_alarmNotice.AfterRefresh(*this, m_bLinkDown == 0);
    m_window.SetText(IDC_AUX, AuxText(*this));
    m_window.SetText(IDC_LOG_COUNT, LogCountText(m_nLogCount));
    m_window.SetCheck(IDC_SUBTRACT_BG, SubtractsBackground(m_dBackground));
    ShowBackground(*this, m_window);
    if (!m_bEditingThreshold) ShowThreshold(*this, m_window);
    EchoSettings(*this, m_window);
}

}  // namespace pelmar
