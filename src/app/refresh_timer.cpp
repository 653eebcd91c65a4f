// The one-second refresh tick and the alarm it sounds every third tick.
#include "panel/cpelmar_dlg.h"
#include "panel/sound_player.h"
#include "res/alarm_sound.h"

namespace pelmar {

void CPelmarDlg::OnTimer(int /*timerId*/) {
    RefreshPanel();
    const int old = m_nTick++;
    if (old > 1) {
        m_nTick = 0;
        // The bit of the status just polled; other bits carry nothing for the alarm.
        if (AlarmOn(*this)) PlayAlarm();
    }
}

void CPelmarDlg::PlayAlarm() {
    const SoundBytes wave = AlarmWave();
    if (wave.data == nullptr || wave.size == 0) return;  // no sound: silence, as allowed
    m_sound.PlayWave(wave.data, wave.size);
}

}  // namespace pelmar
