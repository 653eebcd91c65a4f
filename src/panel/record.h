// The record of the readings, a sink of the session's stream like the publisher: started,
// stopped and fed; every good poll one whole line appended to the file the operator chose.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "device/meter_identity.h"
#include "history/sample.h"
#include "history/sample_history.h"
#include "history/time_zone.h"
#include "history/wall_clock.h"
#include "link/drive_channel.h"
#include "panel/panel_window.h"
#include "panel/record_file.h"
#include "panel/record_line.h"

namespace pelmar {

class Record final : public history::SampleSink {
public:
    // `window` says why a file is refused or a write failed; `files` are the platform's
    // files and save dialog; `channel` names the meter's disk, where nothing is written;
    // `clock` and `zone` give the proposed name's time and each line's. All must outlive it.
    Record(PanelWindow& window, RecordFiles& files, const DriveChannel& channel,
           history::WallClock& clock, const history::TimeZone& zone = history::SystemTimeZone());
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // The file the command line names, recorded into from the meter's connect on.
    void SetAtConnect(std::string path) { m_atConnect = std::move(path); }
    // The samples the session has kept (the stream's history): a record the menu starts
    // writes those its file does not hold yet before the next tick's. Must outlive it.
    void SetSession(const history::SampleHistory& session) { m_session = &session; }

    // Appends every good poll to `path` from the next tick on; false, with one message, when
    // the file is refused or cannot be opened. A record already kept is stopped first.
    bool Start(const std::string& path);
    void Stop();
    bool IsRecording() const { return m_file != nullptr; }
    // Where the record goes; empty when none is kept.
    const std::string& Path() const { return m_path; }
    // The menu's check item: stops the record, or asks for a file and starts one.
    void OnMenuItem();

    // history::SampleSink. The meter's connect starts the command line's file; refused, it
    // has said why once, and the panel runs without it.
    void OnMeter(const MeterIdentity& meter) override;
    void OnSample(const history::Sample& sample) override;

private:
    // Opens `path` for the record, or says in `failure` why it is refused.
    bool Open(const std::string& path, std::string& failure);
    // Once a tick: a file deleted or replaced under the record is followed to its path.
    bool FollowPath();
    // The session's samples newer than the file's last line, in lines of a few pages.
    bool WriteSession();
    // A failed write: the record stops, then says why once.
    void StopOnFailure(const std::string& reason);

    PanelWindow& m_window;
    RecordFiles& m_files;
    const DriveChannel& m_channel;
    history::WallClock& m_clock;
    const history::TimeZone& m_zone;
    MeterIdentity m_meter;
    std::string m_atConnect;
    const history::SampleHistory* m_session = nullptr;
    std::unique_ptr<RecordFile> m_file;
    std::string m_path;
    RecordEnd m_end;  // the opened file's newest line
};

}  // namespace pelmar
