// The record: every good poll appended to a file the operator chose, one whole line per tick,
// stopped with one message when a write fails, the panel polling on; a file deleted or
// replaced under it is followed to its path. Started from the menu, it first writes what the
// session kept and its file does not hold yet.
#include "panel/record.h"

#include <utility>

#include "history/civil_time.h"
#include "panel/texts.h"

namespace pelmar {

Record::Record(PanelWindow& window, RecordFiles& files, const DriveChannel& channel,
               history::WallClock& clock, const history::TimeZone& zone)
    : m_window(window), m_files(files), m_channel(channel), m_clock(clock), m_zone(zone) {}

bool Record::Start(const std::string& path) {
    if (path.empty()) return false;
    Stop();
    std::string failure;
    if (Open(path, failure)) return true;
    m_window.MessageBox(failure);
    return false;
}

bool Record::Open(const std::string& path, std::string& failure) {
    OpenedRecordFile opened = m_files.Open(path, m_channel.m_szRoot);
    if (opened.onMeterDisk) {
        failure = std::string(text::kRecordOnMeterDisk) + "\n" + path;
        return false;
    }
    if (!opened.file) {
        failure = std::string(text::kRecordNotOpened) + "\n" + path + "\n" + opened.reason;
        return false;
    }
    if (!IsRecordHead(opened.head)) {
        failure = std::string(text::kRecordNotARecord) + "\n" + path;
        return false;
    }
    std::string reason;
    // A file cut short by a power loss keeps its last line; ours starts on a line of its own.
    const std::string first = opened.head.empty()      ? RecordHeader()
                              : opened.endsWithNewline ? std::string()
                                                       : std::string("\r\n");
    if (!first.empty() && !opened.file->Append(first, reason)) {
        failure = std::string(text::kRecordStopped) + "\n" + reason;
        return false;
    }
    m_file = std::move(opened.file);
    m_path = path;
    m_end = RecordEndOf(opened.tail, opened.size);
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
    if (!path.empty() && Start(path)) WriteSession();
}

// One append per page of lines: a day of the session goes in a few hundred writes, each of
// whole lines, so a failure leaves the file ending on a whole line as a tick's write does.
bool Record::WriteSession() {
    if (m_session == nullptr) return true;
    constexpr std::size_t kPageBytes = 64 * 1024;
    std::string page;
    bool written = true;
    m_session->ForEach(0, [&](const history::Sample& sample) {
        if (!written || !IsNewTo(m_end, sample)) return;
        page += RecordLine(sample, history::LocalInstantOf(sample.time, m_zone), m_meter);
        if (page.size() < kPageBytes) return;
        std::string reason;
        written = m_file->Append(page, reason);
        page.clear();
        if (!written) StopOnFailure(reason);
    });
    if (!written) return false;
    std::string reason;
    if (page.empty() || m_file->Append(page, reason)) return true;
    StopOnFailure(reason);
    return false;
}

void Record::StopOnFailure(const std::string& reason) {
    // Stopped before the message, so the ticks that go on while it is up write nothing.
    Stop();
    m_window.MessageBox(std::string(text::kRecordStopped) + "\n" + reason);
}

void Record::OnMeter(const MeterIdentity& meter) {
    m_meter = meter;
    if (!m_atConnect.empty()) Start(m_atConnect);
}

void Record::OnSample(const history::Sample& sample) {
    if (!m_file || !FollowPath()) return;
    std::string reason;
    const std::string line =
        RecordLine(sample, history::LocalInstantOf(sample.time, m_zone), m_meter);
    if (!m_file->Append(line, reason)) StopOnFailure(reason);
}

// A record whose file was deleted or replaced goes on in the file now at its path, a new one
// with its header, as if started afresh; or, where that file is refused, stops. Either is said
// once, after the record is in its new state, so the ticks under the message follow it.
bool Record::FollowPath() {
    const RecordPathState state = m_file->PathState();
    if (state == RecordPathState::Same) return true;
    const std::string what =
        state == RecordPathState::Deleted ? text::kRecordFileDeleted : text::kRecordFileReplaced;
    const std::string path = m_path;
    Stop();
    std::string failure;
    if (Open(path, failure)) {
        m_window.MessageBox(what + "\n" + text::kRecordGoesOn + "\n" + path);
        return true;
    }
    m_window.MessageBox(std::string(text::kRecordStopped) + "\n" + what + "\n" + failure);
    return false;
}

}  // namespace pelmar
