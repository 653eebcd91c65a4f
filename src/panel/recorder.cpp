// The record: every good poll appended to a file the operator chose, one whole line per tick,
// stopped with one message when a write fails, the panel polling on.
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
    OpenedRecordFile opened = m_recordFiles->Open(path, m_szRoot);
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
    const std::string path =
        m_recordFiles->Choose(ProposedRecordName(*this, LocalInstantOf(m_clock.Now()).time));
    if (!path.empty()) StartRecord(path);
}

void CPelmarDlg::RecordSample(const history::Sample& sample) {
    if (!m_recordFile) return;
    std::string reason;
    if (m_recordFile->Append(RecordLine(sample, LocalInstantOf(sample.time), *this), reason)) {
        return;
    }
    // Stopped before the message, so the ticks that go on while it is up write nothing.
    StopRecord();
    m_window.MessageBox(std::string(text::kRecordStopped) + "\n" + reason);
}

}  // namespace pelmar
