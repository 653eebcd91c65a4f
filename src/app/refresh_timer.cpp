// The one-second refresh tick, the sample it takes of a good poll, and the alarm it sounds
// every third tick.
#include <algorithm>
#include <vector>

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
    const history::Sample sample = SampleOf(*this, m_wallClock->Now());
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
