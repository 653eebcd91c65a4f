// Every device value the status record fills, by member name, so a test can show a whole
// DeviceState as text and tell exactly which members a parse changed. Which key fills which
// member is not said here: that is the parser's table, and the recorded meter's record
// (tests/data/link/meter_record.txt) is what it is checked against.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "device/device_state.h"

namespace pelmar {

struct StatusField {
    const char* member;  // "m_dAlphaThr"
    double DeviceState::*real;
    int DeviceState::*integer;
    std::string DeviceState::*text;
};

// Every member the record fills (a triple's as three rows).
const std::vector<StatusField>& StatusFields();

// The member's value as locale-free text: shortest round-trip form for reals ("12.5", "0"),
// decimal for integers, the raw bytes for the firmware text.
std::string FieldText(const DeviceState& state, const StatusField& field);

// Member name to FieldText, for every field.
std::map<std::string, std::string> StatusValues(const DeviceState& state);

// Gives every field a value of its own that no parse in a test produces (reals n + 0.25,
// integers -1000 - n, text "unset"), so a member a parse left alone is easy to see.
void FillWithMarkers(DeviceState& state);

}  // namespace pelmar
