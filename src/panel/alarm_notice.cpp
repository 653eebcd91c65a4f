// The alarm's notifications: onset and end from the good polls, their texts from the readout.
#include "panel/alarm_notice.h"

#include <cstdint>
#include <optional>
#include <string>

#include "device/kind_table.h"
#include "device/number_text.h"
#include "panel/readout_format.h"
#include "panel/texts.h"

namespace pelmar {

namespace {

// The meter as the window title names it: kind and serial, the serial's bits as unsigned.
std::string MeterName(const DeviceState& s) {
    std::string name;
    if (const KindRow* kind = KindRowOf(s.m_nKind)) name = std::string(kind->name) + " ";
    return name + text::kNoticeSerial + " " +
           FormatUnsigned(static_cast<std::uint32_t>(s.m_nSerial));
}

// The readout pads a three-digit reading to its width; a sentence does not.
std::string Unpadded(const std::string& value) {
    const std::size_t first = value.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : value.substr(first);
}

// "Показание 1.25 мЗв/ч, порог 0.30 мкЗв/ч"; a mode the readout has no texts for shows none.
std::string ReadingSentence(const DeviceState& s) {
    std::string body;
    if (const std::optional<ReadingTexts> reading = ReadingOf(s)) {
        body = std::string(text::kNoticeReading) + " " + Unpadded(reading->value) + " " +
               reading->unit;
    }
    if (const std::optional<ThresholdTexts> threshold = ThresholdOf(s)) {
        body += body.empty() ? text::kNoticeThresholdFirst : text::kNoticeThresholdNext;
        body += " " + threshold->value + " " + threshold->unit;
    }
    return body;
}

}  // namespace

AlarmNoticeText AlarmOnsetText(const DeviceState& s) {
    return {std::string(text::kNoticeAlarm) + ": " + MeterName(s), ReadingSentence(s)};
}

AlarmNoticeText AlarmEndedText(const DeviceState& s) {
    return {std::string(text::kNoticeAlarmEnded) + ": " + MeterName(s), ReadingSentence(s)};
}

void AlarmNotice::AfterRefresh(const DeviceState& s, bool goodPoll) {
    // A failed poll leaves the last good status in place, which says nothing new.
    if (m_notifier == nullptr || m_exiting || !goodPoll) return;
    const Seen now = AlarmOn(s) ? Seen::On : Seen::Off;
    const Seen before = m_seen;
    m_seen = now;
    if (before == Seen::Off && now == Seen::On) {
        // The operator who looks at the panel sees the red reading and hears the sound.
        if (!m_notifier->PanelActive()) {
            m_notifier->ShowOnset(AlarmOnsetText(s));
            m_told = true;
        }
    } else if (before == Seen::On && now == Seen::Off && m_told) {
        // The operator back at the panel sees the end there; the notice has done its work.
        if (m_notifier->PanelActive()) {
            m_notifier->Withdraw();
        } else {
            m_notifier->ShowEnded(AlarmEndedText(s));
        }
        m_told = false;
    }
}

void AlarmNotice::OnExit() {
    OnPanelEnd();
    m_exiting = true;
}

void AlarmNotice::OnPanelEnd() {
    if (m_notifier != nullptr) m_notifier->Withdraw();
    m_told = false;
}

}  // namespace pelmar
