// The record's text: CSV by RFC 4180 (CRLF line ends, "." as the decimal point, UTF-8), one
// header line, then one line per good poll.
#pragma once

#include <chrono>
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

// Whether a file's first bytes are those of a record this panel can append to: empty, or
// starting with the header line.
bool IsRecordHead(const std::string& head);

}  // namespace pelmar
