// The record's CSV text, made without the process locale.
#include "panel/record_line.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "device/sample_fields.h"
#include "history/record_reader.h"
#include "history/sample_fields.h"

namespace pelmar {

namespace {

std::string NumberText(double value) {
    if (!std::isfinite(value)) return {};
    // Fixed notation, as a spreadsheet reads it, and the shortest that reads back the same.
    char text[400];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, end.ptr);
}

// RFC 4180: a field holding a comma, a quote or a line break is quoted, its quotes doubled.
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The record's spelling of each kind of field.
struct CsvFormat {
    const LocalInstant& when;
    std::string Time(std::chrono::system_clock::time_point) const { return IsoLocalTime(when); }
    std::string Whole(long long n) const { return std::to_string(n); }
    std::string Number(double x) const { return NumberText(x); }
    std::string Text(const char* s) const { return Field(s); }
    std::string Flag(bool b) const { return b ? "1" : "0"; }
};

}  // namespace

const std::string& RecordHeader() {
    static const std::string header = history::RecordColumnNames() + "\r\n";
    return header;
}

std::string IsoLocalTime(const LocalInstant& instant) {
    const LocalTime& t = instant.time;
    const int offset = instant.utcOffsetMinutes;
    const int away = offset < 0 ? -offset : offset;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, offset < 0 ? '-' : '+', away / 60, away % 60);
    return text;
}

std::string RecordLine(const history::Sample& sample, const LocalInstant& when,
                       const MeterIdentity& identity) {
    const CsvFormat csv{when};
    std::string line;
    const char* separator = "";
    for (const SampleField& field : kSampleFields) {
        if (!field.inRecord) continue;
        line += separator + history::Written(history::ValueOf(field.id, sample, identity), csv);
        separator = ",";
    }
    return line + "\r\n";
}

std::string ProposedRecordName(const MeterIdentity& identity, const LocalTime& now) {
    char text[80];
    std::snprintf(text, sizeof text, "pelmar-%u-%04d%02d%02d-%02d%02d%02d.csv", identity.serial,
                  now.year, now.month, now.day, now.hour, now.minute, now.second);
    return text;
}

RecordEnd RecordEndOf(const std::string& tail, std::uint64_t fileBytes) {
    const bool wholeFile = tail.size() == fileBytes;
    const std::string_view header = history::RecordColumnNames();
    // Only bytes before the last line end are whole lines; what follows it was cut.
    std::size_t end = tail.rfind('\n');
    bool anyLine = false;
    while (end != std::string::npos) {
        const std::size_t before = end == 0 ? std::string::npos : tail.rfind('\n', end - 1);
        // The tail's first line is whole only when the tail is the whole file.
        if (before == std::string::npos && !wholeFile) break;
        const std::size_t start = before == std::string::npos ? 0 : before + 1;
        std::string_view line(tail.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (start == 0 && wholeFile && line == header) break;
        history::Sample sample;
        history::RecordIdentity identity;
        if (history::ParseRecordLine(line, sample, identity)) {
            return {RecordEnd::Kind::At, std::chrono::floor<std::chrono::seconds>(sample.time)};
        }
        anyLine = true;
        end = before;
    }
    return {anyLine || !wholeFile ? RecordEnd::Kind::Unknown : RecordEnd::Kind::Nothing, {}};
}

bool IsNewTo(const RecordEnd& end, const history::Sample& sample) {
    switch (end.kind) {
        case RecordEnd::Kind::Nothing:
            return true;
        case RecordEnd::Kind::At:
            return std::chrono::floor<std::chrono::seconds>(sample.time) > end.time;
        case RecordEnd::Kind::Unknown:
            break;
    }
    return false;
}

bool IsRecordHead(const std::string& head) {
    if (head.empty()) return true;
    const std::string& header = RecordHeader();
    // A header written by a tool that ends lines with LF alone is still this record's.
    const std::string bare = header.substr(0, header.size() - 2);
    return head.compare(0, header.size(), header) == 0 ||
           head.compare(0, bare.size() + 1, bare + "\n") == 0;
}

}  // namespace pelmar
