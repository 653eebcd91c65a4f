// The record: every good poll appended to a file the operator chose, one whole line per tick,
// stopped with one message when a write fails, the panel polling on; a file deleted or
// replaced under it is followed to its path.
#include <utility>

#include "panel/cpelmar_dlg.h"
#include "panel/record_line.h"
#include "panel/texts.h"

namespace pelmar {

void RecordSink::OnSample(const history::Sample& sample) {
    m_dlg.RecordSample(sample);
}

bool CPelmarDlg::StartRecord(const std::string& path) {
    if (m_recordFiles == nullptr || path.empty()) return false;
    StopRecord();
    std::string failure;
    if (OpenRecord(path, failure)) return true;
    m_window.MessageBox(failure);
    return false;
}

bool CPelmarDlg::OpenRecord(const std::string& path, std::string& failure) {
    OpenedRecordFile opened = m_recordFiles->Open(path, m_szRoot);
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
    m_recordFile = std::move(opened.file);
    m_strRecordPath = path;
    AddSampleSink(m_recordSink);
    return true;
}

void CPelmarDlg::StopRecord() {
    RemoveSampleSink(m_recordSink);
    m_recordFile.reset();
    m_strRecordPath.clear();
}

void CPelmarDlg::OnRecordItem() {
    if (IsRecording()) {
        StopRecord();
        return;
    }
    if (m_recordFiles == nullptr) return;
    const std::string path = m_recordFiles->Choose(ProposedRecordName(*this, m_clock.Now()));
    if (!path.empty()) StartRecord(path);
}

void CPelmarDlg::RecordSample(const history::Sample& sample) {
    if (!m_recordFile || !FollowRecordPath()) return;
    std::string reason;
    if (m_recordFile->Append(RecordLine(sample, LocalInstantOf(sample.time), *this), reason)) {
        return;
    }
    // Stopped before the message, so the ticks that go on while it is up write nothing.
    StopRecord();
    m_window.MessageBox(std::string(text::kRecordStopped) + "\n" + reason);
}

// A record whose file was deleted or replaced goes on in the file now at its path, a new one
// with its header, as if started afresh; or, where that file is refused, stops. Either is said
// once, after the record is in its new state, so the ticks under the message follow it.
bool CPelmarDlg::FollowRecordPath() {
    const RecordPathState state = m_recordFile->PathState();
    if (state == RecordPathState::Same) return true;
    const std::string what =
        state == RecordPathState::Deleted ? text::kRecordFileDeleted : text::kRecordFileReplaced;
    const std::string path = m_strRecordPath;
    StopRecord();
    std::string failure;
    if (OpenRecord(path, failure)) {
        m_window.MessageBox(what + "\n" + text::kRecordGoesOn + "\n" + path);
        return true;
    }
    m_window.MessageBox(std::string(text::kRecordStopped) + "\n" + what + "\n" + failure);
    return false;
}

}  // namespace pelmar
