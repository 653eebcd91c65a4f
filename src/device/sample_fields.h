// The fields a sample carries out of the program, named once: the record's columns, the
// station's state keys and the discovery configs' templates are written from this table, in
// its order, and each mode's unit is the base unit of the mode table.
#pragma once

#include <cstddef>

#include "device/mode_table.h"

namespace pelmar {

enum class FieldId { Time, Serial, Kind, Mode, Value, Unit, Threshold, Alarm, Background };

struct SampleField {
    FieldId id;
    const char* name;
    bool inRecord;  // a column of the CSV record
    bool inState;   // a key of the station's JSON state (the meter is named by its topic there)
};

inline constexpr SampleField kSampleFields[] = {
    {FieldId::Time, "time", true, true},
    {FieldId::Serial, "serial", true, false},
    {FieldId::Kind, "kind", true, false},
    {FieldId::Mode, "mode", true, true},
    {FieldId::Value, "value", true, true},  // in the mode's base unit
    {FieldId::Unit, "unit", true, true},    // that base unit's text
    {FieldId::Threshold, "threshold", true, true},
    {FieldId::Alarm, "alarm", true, true},
    {FieldId::Background, "background", true, true},
};

constexpr const char* FieldName(FieldId id) {
    for (const SampleField& field : kSampleFields) {
        if (field.id == id) return field.name;
    }
    return "";
}

// The text of a mode's base unit, in which a sample's value, threshold and background are;
// empty for a mode the table does not know.
constexpr const char* BaseUnitOf(int mode) {
    const ModeRow* row = ModeRowOf(mode);
    return row != nullptr ? row->units.Base() : "";
}

}  // namespace pelmar
