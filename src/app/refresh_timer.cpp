// The one-second refresh tick, the sample it takes of a good poll, and the alarm it sounds
// every third tick.
#include <algorithm>
#include <chrono>
#include <vector>

#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"
#include "panel/sample_of.h"
#include "panel/sound_player.h"
#include "res/alarm_sound.h"

namespace pelmar {

void CPelmarDlg::OnTimer(int /*timerId*/) {
    // The next tick is set first, so a poll that fails and stops the timer keeps it stopped.
    // A timer may come early (Qt's coarse ones by up to 5%) and its period drifts against the
    // wall clock: two samples would share a second. Each tick keeps its place in the second.
    const std::chrono::system_clock::time_point now = m_wallClock->Now();
    if (m_nTickPhaseMs < 0) m_nTickPhaseMs = history::TickPhaseOf(now);
    m_window.SetTimer(ID_REFRESH_TIMER, history::MsToNextTick(now, m_nTickPhaseMs));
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
    const history::Sample sample = SampleOf(*this, time);
    m_history.Append(sample);
    // A copy, so a sink that stops itself (a failed record) leaves the walk intact; one
    // removed by an earlier sink is not fed.
    const std::vector<history::SampleSink*> sinks = m_sampleSinks;
    for (history::SampleSink* sink : sinks) {
        if (std::find(m_sampleSinks.begin(), m_sampleSinks.end(), sink) != m_sampleSinks.end()) {
            sink->OnSample(sample);
        }
    }
}

void CPelmarDlg::PlayAlarm() {
    const SoundBytes wave = AlarmWave();
    if (wave.data == nullptr || wave.size == 0) return;  // no sound: silence, as allowed
    m_sound.PlayWave(wave.data, wave.size);
}

}  // namespace pelmar
