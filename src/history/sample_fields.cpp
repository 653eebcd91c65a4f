// Where each field of the table takes its value from: the sample, or the meter it came from.
#include "history/sample_fields.h"

namespace pelmar::history {

namespace {

// Any id other than Serial and Kind yields the mode, so this holds only for the three ids ValueOf
// sends here; a new whole-number field needs a test here as well as a case there.
long long WholeOf(FieldId id, const Sample& sample, const MeterIdentity& meter) {
    if (id == FieldId::Serial) return meter.serial;
    return id == FieldId::Kind ? meter.kind : sample.mode;
}

// The three numbers are all in the mode's base unit.
double NumberOf(FieldId id, const Sample& sample) {
    // Background is the fallback here, reached without a test of its own.
    if (id == FieldId::Value) return sample.value;
    return id == FieldId::Threshold ? sample.threshold : sample.background;
}

}  // namespace

FieldValue ValueOf(FieldId id, const Sample& sample, const MeterIdentity& meter) {
    using Kind = FieldValue::Kind;
    // Starts as Text with an empty string, which an id without a case would return.
    FieldValue v;
    switch (id) {
        case FieldId::Time:
            v.kind = Kind::Time;
            v.time = sample.time;
            break;
        case FieldId::Unit:
            // The kind is already Text; only the pointer is kept, so the characters must outlive
            // v.
            v.text = BaseUnitOf(sample.mode);
            break;
        case FieldId::Alarm:
            v.kind = Kind::Flag;
            v.flag = sample.alarm;
            break;
        case FieldId::Serial:
        case FieldId::Kind:
        case FieldId::Mode:
            v.kind = Kind::Whole;
            v.whole = WholeOf(id, sample, meter);
            break;
        case FieldId::Value:
        case FieldId::Threshold:
        case FieldId::Background:
            v.kind = Kind::Number;
            v.number = NumberOf(id, sample);
            break;
    }
    return v;
}

const std::string& RecordColumnNames() {
    // Joined once, on the first call. RecordReader compares a file's first line with this exactly,
    // so renaming, adding or reordering record columns makes it refuse files written before.
    static const std::string names = [] {
        std::string joined;
        for (const SampleField& field : kSampleFields) {
            if (!field.inRecord) continue;
            if (!joined.empty()) joined += ',';
            joined += field.name;
        }
        return joined;
    }();
    return names;
}

}  // namespace pelmar::history
