// The typed fields: the clock row and the threshold, committed when they lose the focus,
// and Enter, which commits by moving the focus instead of pressing a button.
#include <array>
#include <string>

#include "device/clock_entry.h"
#include "device/commands.h"
#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"

namespace pelmar {

namespace {

constexpr std::array<int, 5> kClockFields = {IDC_HOUR, IDC_MINUTE, IDC_DAY, IDC_MONTH, IDC_YEAR};

std::array<std::string, 5> ReadClockTexts(PanelWindow& window) {
    std::array<std::string, 5> texts;
    for (std::size_t i = 0; i < kClockFields.size(); ++i)
        texts[i] = window.GetText(kClockFields[i]);
    return texts;
}

}  // namespace

void CPelmarDlg::OnEnSetfocusClock() {
    // Moving between the clock fields keeps the texts of the moment editing began.
    if (m_bEditingClock == 0) m_strClockAtEdit = ReadClockTexts(m_window);
    m_bEditingClock = 1;
}

void CPelmarDlg::OnEnKillfocusClock() {
    ApplyClockEdit();
}

void CPelmarDlg::OnEnSetfocusThreshold() {
    m_bEditingThreshold = 1;
}

void CPelmarDlg::OnEnKillfocusThreshold() {
    ApplySettings();
    m_bEditingThreshold = 0;
    RefreshPanel();
}

void CPelmarDlg::ApplyClockEdit() {
    const std::array<std::string, 5> texts = ReadClockTexts(m_window);
    // Fields passed through untouched: setting the meter from them would only cost it its
    // seconds, or wind it back to the minute the fields showed.
    if (m_bEditingClock == 0 || texts == m_strClockAtEdit) {
        m_bEditingClock = 0;
        RefreshPanel();
        return;
    }
    const auto entry = ReadClockEntry(texts[0], texts[1], texts[2], texts[3], texts[4]);
    if (!entry) return;  // the fields keep the operator's text until a commit passes
    SendCommand(cmd::Date(entry->year, entry->month, entry->day).c_str());
    SendCommand(cmd::Time(entry->hour, entry->minute).c_str());
    m_bEditingClock = 0;
    RefreshPanel();
}

bool CPelmarDlg::PreTranslateMessage(Key key) {
    if (key != Key::Return) return false;
    // The focus leaves an edit field, which commits it; no button is pressed.
    m_window.SetFocus(IDC_WRITE_LOG);
    return true;
}

}  // namespace pelmar
