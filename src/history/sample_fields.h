// A sample's fields as values, by device/'s one table: each writer (the CSV record, the JSON
// state) only says how it writes a time, a whole number, a number, a text and a flag.
#pragma once

#include <chrono>
#include <string>

#include "device/meter_identity.h"
#include "device/sample_fields.h"
#include "history/sample.h"

namespace pelmar::history {

struct FieldValue {
    enum class Kind { Time, Whole, Number, Text, Flag };
    Kind kind = Kind::Text;
    std::chrono::system_clock::time_point time{};
    long long whole = 0;
    double number = 0;
    const char* text = "";
    bool flag = false;
};

FieldValue ValueOf(FieldId id, const Sample& sample, const MeterIdentity& meter);

// The record's columns, comma-separated, without a line end: its header, written and read.
const std::string& RecordColumnNames();

// A value in a format's own spelling of each kind: Time(t), Whole(n), Number(x), Text(s),
// Flag(b), each returning the text.
template <typename Format>
std::string Written(const FieldValue& v, const Format& format) {
    switch (v.kind) {
        case FieldValue::Kind::Time:
            return format.Time(v.time);
        case FieldValue::Kind::Whole:
            return format.Whole(v.whole);
        case FieldValue::Kind::Number:
            return format.Number(v.number);
        case FieldValue::Kind::Text:
            return format.Text(v.text);
        case FieldValue::Kind::Flag:
            return format.Flag(v.flag);
    }
    return format.Text("");
}

}  // namespace pelmar::history
