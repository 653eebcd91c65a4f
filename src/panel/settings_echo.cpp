// Each block compares a device value with its shown value and, only when they differ,
// empties its list, fills it from the start and selects from the device value.
#include "panel/settings_echo.h"

#include <iterator>

#include "panel/control_ids.h"
#include "panel/mode_list.h"
#include "panel/texts.h"

namespace pelmar {

namespace {

// The list ends at "60 мин": a larger interval from the meter is shown, and held, as that.
constexpr int kLastLogInterval = static_cast<int>(std::size(text::kLogIntervalItems)) - 1;

// Inserted at explicit indices: the lists carry the sort style, and the order must hold.
template <std::size_t N>
void FillList(PanelWindow& window, int id, const char* const (&items)[N]) {
    window.ResetList(id);
    for (std::size_t i = 0; i < N; ++i) window.InsertItem(id, static_cast<int>(i), items[i]);
}

}  // namespace

void EchoSettings(DeviceState& s, PanelWindow& window) {
    if (s.m_nMode != s.m_nModeShown) {
        s.m_nModeShown = s.m_nMode;
        FillList(window, IDC_MODE, text::kModeItems);
        window.SelectItem(IDC_MODE, ModeListIndex(s.m_nMode));
    }
    if (s.m_nSound != s.m_nSoundShown) {
        s.m_nSoundShown = s.m_nSound;
        FillList(window, IDC_VOICE, text::kVoiceItems);
        window.SelectItem(IDC_VOICE, s.m_nSound & kSoundVoiceBits);
        window.SetCheck(IDC_CLICKS, (s.m_nSound & kSoundClicksBit) != 0);
    }
    if (s.m_nLogInterval != s.m_nLogIntervalShown) {
        // The shown member keeps what the meter reported, so a meter that keeps reporting
        // the same value above 4 does not refill the list on every poll.
        s.m_nLogIntervalShown = s.m_nLogInterval;
        FillList(window, IDC_LOG_INTERVAL, text::kLogIntervalItems);
        if (s.m_nLogInterval > kLastLogInterval) s.m_nLogInterval = kLastLogInterval;
        window.SelectItem(IDC_LOG_INTERVAL, s.m_nLogInterval);
    }
    if (s.m_nBacklight != s.m_nBacklightShown) {
        s.m_nBacklightShown = s.m_nBacklight;
        window.SetCheck(IDC_BACKLIGHT, s.m_nBacklight != 0);
    }
}

}  // namespace pelmar
