// The record's text: CSV by RFC 4180 (CRLF line ends, "." as the decimal point, UTF-8), one
// header line, then one line per good poll.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "device/meter_identity.h"
#include "history/civil_time.h"
#include "history/sample.h"

namespace pelmar {

// "time,serial,kind,mode,value,unit,threshold,alarm,background" and CRLF.
const std::string& RecordHeader();

using history::LocalInstant;
using history::LocalInstantOf;
using history::LocalTime;

// ISO 8601 to the second with its offset: "2026-12-25T16:02:03+01:00".
std::string IsoLocalTime(const LocalInstant& instant);

// One line of the record: the sample's time, the meter's serial (unsigned 32-bit, as the
// title shows it) and kind number, the mode number, value, base unit, threshold, alarm bit (0
// or 1) and background. A value that is not finite is an empty field.
std::string RecordLine(const history::Sample& sample, const LocalInstant& when,
                       const MeterIdentity& identity);

// "pelmar-<serial>-<YYYYMMDD>-<HHMMSS>.csv", the name the save dialog proposes.
std::string ProposedRecordName(const MeterIdentity& identity, const LocalTime& now);

// Where a record that is appended to stands: the time of its newest line, so that a record
// started again adds only the samples after it and never holds one twice.
struct RecordEnd {
    enum class Kind {
        Nothing,  // no line after the header (or no file yet): every sample is new to it
        At,       // its newest line that reads back is at `time` (to the second, as written)
        Unknown,  // its last lines do not read back: what it holds cannot be told
    };
    Kind kind = Kind::Nothing;
    std::chrono::system_clock::time_point time{};
};

// The record's end from the file's last bytes (`tail`, of a file of `fileBytes`): its newest
// whole line that reads back, passing over a line cut by a crash (no line end) and bad lines
// after the last good one.
RecordEnd RecordEndOf(const std::string& tail, std::uint64_t fileBytes);

// Whether `sample` comes after what the record holds: its time, to the second as a line
// writes it, later than the newest line's.
bool IsNewTo(const RecordEnd& end, const history::Sample& sample);

// Whether a file's first bytes are those of a record this panel can append to: empty, or
// starting with the header line.
bool IsRecordHead(const std::string& head);

}  // namespace pelmar
