// The one-second refresh tick, the sample it takes of a good poll, and the alarm it sounds
// every third tick.
#include "panel/cpelmar_dlg.h"
#include "panel/sample_of.h"
#include "panel/sound_player.h"
#include "res/alarm_sound.h"

namespace pelmar {

void CPelmarDlg::OnTimer(int /*timerId*/) {
    RefreshPanel();
    // The link is up after a poll only when a status record came in; a tick with the link
    // already down polled nothing, so the history shows the gap.
    if (m_bLinkDown == 0) TakeSample();
    const int old = m_nTick++;
    if (old > 1) {
        m_nTick = 0;
        // The bit of the status just polled; other bits carry nothing for the alarm.
        if (AlarmOn(*this)) PlayAlarm();
    }
}

void CPelmarDlg::TakeSample() {
    m_stream.Take(SampleOf(*this, m_stream.Now()));
}

void CPelmarDlg::PlayAlarm() {
    const SoundBytes wave = AlarmWave();
    if (wave.data == nullptr || wave.size == 0) return;  // no sound: silence, as allowed
    m_sound.PlayWave(wave.data, wave.size);
}

}  // namespace pelmar
