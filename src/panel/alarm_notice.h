// When the desktop is told of the meter's alarm: at its onset (the alarm bit from 0 to 1
// between two good polls) while the panel is not the active window, once per onset, and
// again when that alarm ends. Nothing for the alarm the meter had when it was taken, for a
// failed poll, or once the exit action has begun. An end the operator sees at the panel
// withdraws the notification; one nobody sees replaces it by its own.
#pragma once

#include "device/device_state.h"
#include "panel/alarm_notifier.h"

namespace pelmar {

// "Тревога: KVELTA-6 Номер 4321" with the reading and the threshold as the panel shows them.
AlarmNoticeText AlarmOnsetText(const DeviceState& s);
// "Тревога окончена: ..." with the reading that ended it.
AlarmNoticeText AlarmEndedText(const DeviceState& s);

class AlarmNotice {
public:
    // Without a notifier (the station, `--no-notify`) nothing is told.
    void SetNotifier(AlarmNotifier& notifier) { m_notifier = &notifier; }
    // After every refresh; `goodPoll` is true when the refresh's poll brought a status
    // record in. The first good poll is the meter as it was taken, never an onset.
    void AfterRefresh(const DeviceState& s, bool goodPoll);
    // The exit action has begun: what was told is taken away and nothing more follows.
    void OnExit();
    // The panel has ended, however it ended: what was told is taken away.
    void OnPanelEnd();

private:
    enum class Seen { Nothing, Off, On };
    AlarmNotifier* m_notifier = nullptr;
    Seen m_seen = Seen::Nothing;
    bool m_told = false;  // the onset of the alarm now on was notified
    bool m_exiting = false;
};

}  // namespace pelmar
