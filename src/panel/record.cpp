// The record: every good poll appended to a file the operator chose, one whole line per tick,
// stopped with one message when a write fails, the panel polling on.
#include "panel/record.h"

#include <utility>

#include "history/civil_time.h"
#include "panel/record_line.h"
#include "panel/texts.h"

namespace pelmar {

Record::Record(PanelWindow& window, RecordFiles& files, const DriveChannel& channel,
               history::WallClock& clock, const history::TimeZone& zone)
    : m_window(window), m_files(files), m_channel(channel), m_clock(clock), m_zone(zone) {}

bool Record::Start(const std::string& path) {
    if (path.empty()) return false;
    Stop();
    OpenedRecordFile opened = m_files.Open(path, m_channel.m_szRoot);
    if (opened.onMeterDisk) {
        m_window.MessageBox(std::string(text::kRecordOnMeterDisk) + "\n" + path);
        return false;
    }
    if (!opened.file) {
        m_window.MessageBox(std::string(text::kRecordNotOpened) + "\n" + path + "\n" +
                            opened.reason);
        return false;
    }
    if (!IsRecordHead(opened.head)) {
        m_window.MessageBox(std::string(text::kRecordNotARecord) + "\n" + path);
        return false;
    }
    std::string reason;
    // A file cut short by a power loss keeps its last line; ours starts on a line of its own.
    const std::string first = opened.head.empty()      ? RecordHeader()
                              : opened.endsWithNewline ? std::string()
                                                       : std::string("\r\n");
    if (!first.empty() && !opened.file->Append(first, reason)) {
        m_window.MessageBox(std::string(text::kRecordStopped) + "\n" + reason);
        return false;
    }
    m_file = std::move(opened.file);
    m_path = path;
    return true;
}

void Record::Stop() {
    m_file.reset();
    m_path.clear();
}

void Record::OnMenuItem() {
    if (IsRecording()) {
        Stop();
        return;
    }
    const std::string name =
        ProposedRecordName(m_meter, history::LocalInstantOf(m_clock.Now(), m_zone).time);
    const std::string path = m_files.Choose(name);
    if (!path.empty()) Start(path);
}

void Record::OnMeter(const MeterIdentity& meter) {
    m_meter = meter;
    if (!m_atConnect.empty()) Start(m_atConnect);
}

void Record::OnSample(const history::Sample& sample) {
    if (!m_file) return;
    std::string reason;
    const std::string line =
        RecordLine(sample, history::LocalInstantOf(sample.time, m_zone), m_meter);
    if (m_file->Append(line, reason)) return;
    // Stopped before the message, so the ticks that go on while it is up write nothing.
    Stop();
    m_window.MessageBox(std::string(text::kRecordStopped) + "\n" + reason);
}

}  // namespace pelmar
