// The one-second refresh tick, the sample it takes of a good poll, and the alarm it sounds
// every third tick.
#include <chrono>

#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"
#include "panel/sample_of.h"
#include "panel/sound_player.h"
#include "res/alarm_sound.h"

namespace pelmar {

void CPelmarDlg::OnTimer(int /*timerId*/) {
    // The clock is read once, before the poll: the sample's second is the tick's, which the
    // schedule keeps apart from the last one's however long the poll takes.
    const std::chrono::system_clock::time_point now = m_stream.Now();
    const history::TickSchedule::Step step = m_tickSchedule.At(now);
    // The next tick is set first, so a poll that fails and stops the timer keeps it stopped.
    m_window.SetTimer(ID_REFRESH_TIMER, step.nextInMs);
    if (!step.due) return;
    RefreshPanel();
    // The link is up after a poll only when a status record came in; a tick with the link
    // already down polled nothing, so the history shows the gap.
    if (m_bLinkDown == 0) TakeSample(now);
    const int old = m_nTick++;
    if (old > 1) {
        m_nTick = 0;
        // The bit of the status just polled; other bits carry nothing for the alarm.
        if (AlarmOn(*this)) PlayAlarm();
    }
}

void CPelmarDlg::TakeSample(std::chrono::system_clock::time_point time) {
    m_stream.Take(SampleOf(*this, time));
}

void CPelmarDlg::PlayAlarm() {
    const SoundBytes wave = AlarmWave();
    if (wave.data == nullptr || wave.size == 0) return;  // no sound: silence, as allowed
    m_sound.PlayWave(wave.data, wave.size);
}

}  // namespace pelmar
