// The record's lines parsed in place, without the process locale and without a copy of a line
// that arrived whole in one chunk.
#include "history/record_reader.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "device/sample_fields.h"
#include "history/civil_time.h"
#include "history/record_texts.h"
#include "history/sample_fields.h"

namespace pelmar::history {

namespace {

using Clock = std::chrono::system_clock;

// The record's columns, as device/'s field table gives them to the record.
constexpr std::size_t RecordColumns() {
    std::size_t n = 0;
    for (const SampleField& field : kSampleFields) n += field.inRecord ? 1 : 0;
    return n;
}
constexpr std::size_t kFields = RecordColumns();

// A column of the record, by the writer's table: its place among the record's fields.
constexpr std::size_t ColumnOf(FieldId id) {
    std::size_t column = 0;
    for (const SampleField& field : kSampleFields) {
        if (field.id == id) return column;
        column += field.inRecord ? 1 : 0;
    }
    return kFields;
}
static_assert(ColumnOf(FieldId::Time) < kFields && ColumnOf(FieldId::Unit) < kFields &&
                  ColumnOf(FieldId::Alarm) < kFields && ColumnOf(FieldId::Background) < kFields,
              "every field read back is a column of the record");

// Whether the calendar has that day: the date read back through the one calendar is itself.
bool IsCivilDate(int year, int month, int day) {
    const LocalTime back = CivilTimeOf(DaysFromCivil(year, month, day) * 86'400);
    return back.year == year && back.month == month && back.day == day;
}

// Exactly `digits` decimal digits at text[at], as a number; -1 otherwise.
int Digits(std::string_view text, std::size_t at, std::size_t digits) {
    if (text.size() < at + digits) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "YYYY-MM-DDTHH:MM:SS", an optional fraction of one to nine digits, then "+HH:MM" or
// "-HH:MM": the instant it names, if the clock can hold it.
bool ParseTime(std::string_view t, Clock::time_point& when) {
    const int year = Digits(t, 0, 4), month = Digits(t, 5, 2), day = Digits(t, 8, 2);
    const int hour = Digits(t, 11, 2), minute = Digits(t, 14, 2), second = Digits(t, 17, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || t[4] != '-' || t[7] != '-' || t[10] != 'T' ||
        t[13] != ':' || t[16] != ':' || day > 31 || !IsCivilDate(year, month, day)) {
        return false;
    }
    std::size_t at = 19;
    long long nanoseconds = 0;
    if (at < t.size() && t[at] == '.') {
        std::size_t digits = 0;
        while (at + 1 + digits < t.size() && t[at + 1 + digits] >= '0' &&
               t[at + 1 + digits] <= '9') {
            if (++digits > 9) return false;  // finer than the clock ever counts
            nanoseconds = nanoseconds * 10 + (t[at + digits] - '0');
        }
        if (digits < 1) return false;
        for (std::size_t k = digits; k < 9; ++k) nanoseconds *= 10;
        at += 1 + digits;
    }
    if (t.size() != at + 6 || (t[at] != '+' && t[at] != '-') || t[at + 3] != ':') return false;
    const int offsetHours = Digits(t, at + 1, 2), offsetMinutes = Digits(t, at + 4, 2);
    if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59) {
        return false;
    }
    const long long offset = (t[at] == '-' ? -1 : 1) * (offsetHours * 3600LL + offsetMinutes * 60);
    const long long seconds =
        DaysFromCivil(year, month, day) * 86'400 + hour * 3600LL + minute * 60LL + second - offset;
    // The PC's clock counts in ticks finer than a second, so it spans a few centuries only.
    using std::chrono::duration_cast;
    constexpr long long kLatest =
        duration_cast<std::chrono::seconds>(Clock::duration::max()).count();
    constexpr long long kEarliest =
        duration_cast<std::chrono::seconds>(Clock::duration::min()).count();
    if (seconds >= kLatest - 1 || seconds <= kEarliest + 1) return false;
    when = Clock::time_point(duration_cast<Clock::duration>(std::chrono::seconds(seconds)) +
                             duration_cast<Clock::duration>(std::chrono::nanoseconds(nanoseconds)));
    return true;
}

template <typename Integer>
bool ParseInteger(std::string_view field, Integer& value) {
    if (field.empty()) return false;
    const std::from_chars_result r =
        std::from_chars(field.data(), field.data() + field.size(), value);
    return r.ec == std::errc() && r.ptr == field.data() + field.size();
}

// A finite number, or an empty field for a value that was not finite.
bool ParseNumber(std::string_view field, double& value) {
    if (field.empty()) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    const std::from_chars_result r = std::from_chars(field.data(), field.data() + field.size(),
                                                     value, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == field.data() + field.size() && std::isfinite(value);
}

// Splits a line into its fields by RFC 4180; a quoted field is unquoted into `unquoted`
// (the unit is the only field the record ever quotes, and only one may be quoted here).
bool SplitFields(std::string_view line, std::string_view (&fields)[kFields],
                 std::string& unquoted) {
    std::size_t field = 0, at = 0;
    bool quotedOne = false;
    while (true) {
        if (field == kFields) return false;
        if (at < line.size() && line[at] == '"') {
            if (quotedOne) return false;
            quotedOne = true;
            unquoted.clear();
            for (++at;; ++at) {
                if (at >= line.size()) return false;  // no closing quote
                if (line[at] != '"') {
                    unquoted += line[at];
                } else if (at + 1 < line.size() && line[at + 1] == '"') {
                    unquoted += '"';
                    ++at;
                } else {
                    break;
                }
            }
            fields[field++] = unquoted;
            ++at;
            if (at == line.size()) break;
            if (line[at] != ',') return false;
            ++at;
            continue;
        }
        const std::size_t comma = line.find(',', at);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        fields[field++] = line.substr(at, end - at);
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    return field == kFields;
}

}  // namespace

bool ParseRecordLine(std::string_view line, Sample& sample, RecordIdentity& identity) {
    std::string_view f[kFields];
    std::string unquoted;
    if (!SplitFields(line, f, unquoted)) return false;
    const auto field = [&f](FieldId id) { return f[ColumnOf(id)]; };
    Sample s;
    RecordIdentity id;
    const std::string_view alarm = field(FieldId::Alarm);
    if (!ParseTime(field(FieldId::Time), s.time) ||
        !ParseInteger(field(FieldId::Serial), id.serial) ||
        !ParseInteger(field(FieldId::Kind), id.kind) ||
        !ParseInteger(field(FieldId::Mode), s.mode) ||
        !ParseNumber(field(FieldId::Value), s.value) ||
        !ParseNumber(field(FieldId::Threshold), s.threshold) ||
        !ParseNumber(field(FieldId::Background), s.background) || (alarm != "0" && alarm != "1")) {
        return false;
    }
    // The unit says which unit the numbers are in: only the mode's base unit is the record's.
    if (field(FieldId::Unit) != std::string_view(BaseUnitOf(s.mode))) return false;
    s.alarm = alarm == "1";
    sample = s;
    identity = id;
    return true;
}

void RecordReader::ExpectBytes(std::uint64_t fileBytes) {
    // A dose rate's line as the panel writes it is 60 to 70 bytes; too little room costs one
    // copy, too much a tenth more.
    constexpr std::uint64_t kBytesPerLine = 60;
    constexpr std::uint64_t kMostReserved = std::uint64_t{1} << 22;  // 48 days, whatever the size
    m_samples.Reserve(static_cast<std::size_t>(std::min(fileBytes / kBytesPerLine, kMostReserved)));
}

void RecordReader::Feed(std::string_view bytes) {
    if (m_refusal != RecordRefusal::None) return;
    if (!bytes.empty()) m_anyByte = true;
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        if (m_skipping) {
            if (newline == std::string_view::npos) return;
            m_skipping = false;
            bytes.remove_prefix(newline + 1);
            continue;
        }
        if (newline == std::string_view::npos) {
            m_carry.append(bytes.data(), bytes.size());
            if (!m_headerSeen && !HeaderCanStillCome(m_carry)) {
                m_refusal = RecordRefusal::NoHeader;
            } else if (m_carry.size() > kLongestRecordLine) {
                ++m_lineNumber;
                Bad();
                m_carry.clear();
                m_skipping = true;
            }
            return;
        }
        if (m_carry.empty()) {
            Line(bytes.substr(0, newline));
        } else {
            m_carry.append(bytes.data(), newline);
            const std::string whole = std::move(m_carry);
            m_carry.clear();
            Line(whole);
        }
        if (m_refusal != RecordRefusal::None) return;
        bytes.remove_prefix(newline + 1);
    }
}

void RecordReader::Finish() {
    if (m_refusal != RecordRefusal::None || m_headerSeen) return;
    m_refusal = m_anyByte ? RecordRefusal::NoHeader : RecordRefusal::Empty;
}

RecordedSamples RecordReader::TakeSamples() {
    RecordedSamples taken;
    std::swap(taken, m_samples);
    return taken;
}

namespace {

// Equal bits: a NaN threshold continues a run of NaN thresholds.
bool SameBits(double a, double b) {
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

}  // namespace

void RecordedSamples::Append(const Sample& s, const RecordIdentity& identity) {
    const bool sameRun = !m_runs.empty() && m_runs.back().mode == s.mode &&
                         SameBits(m_runs.back().threshold, s.threshold) &&
                         SameBits(m_runs.back().background, s.background) &&
                         m_runs.back().identity == identity;
    if (!sameRun) m_runs.push_back({Size(), s.mode, s.threshold, s.background, identity});
    m_ticks.push_back(s.time.time_since_epoch().count());
    m_values.push_back(s.value);
    m_alarms.push_back(s.alarm);
}

void RecordedSamples::Reserve(std::size_t samples) {
    m_ticks.reserve(samples);
    m_values.reserve(samples);
    m_alarms.reserve(samples);
}

Sample RecordedSamples::operator[](std::size_t i) const {
    return Unpacked(i, m_runs[RunOf(i)]);
}

std::size_t RecordedSamples::RunOf(std::size_t i) const {
    // The last run that starts at or before i.
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), i,
                                        [](std::size_t at, const Run& r) { return at < r.first; });
    return static_cast<std::size_t>(after - m_runs.begin()) - 1;
}

Sample RecordedSamples::Unpacked(std::size_t i, const Run& run) const {
    Sample s;
    s.time = TimeAt(i);
    s.mode = run.mode;
    s.value = m_values[i];
    s.threshold = run.threshold;
    s.alarm = m_alarms[i];
    s.background = run.background;
    return s;
}

std::size_t RecordedSamples::HeapBytes() const {
    return m_ticks.capacity() * sizeof(std::int64_t) + m_values.capacity() * sizeof(double) +
           m_alarms.capacity() / 8 + m_runs.capacity() * sizeof(Run);
}

void RecordReader::Line(std::string_view line) {
    ++m_lineNumber;
    // CRLF as the record writes it; LF alone as a tool that rewrote the file may.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!m_headerSeen) {
        HeaderLine(line);
        return;
    }
    Sample sample;
    RecordIdentity identity;
    if (line.size() > kLongestRecordLine || !ParseRecordLine(line, sample, identity)) {
        Bad();
        return;
    }
    m_samples.Append(sample, identity);
}

void RecordReader::HeaderLine(std::string_view line) {
    if (line != RecordColumnNames()) {
        m_refusal = RecordRefusal::NoHeader;
        return;
    }
    m_headerSeen = true;
}

bool RecordReader::HeaderCanStillCome(std::string_view start) const {
    const std::string_view header = RecordColumnNames();
    if (start.size() <= header.size()) return header.substr(0, start.size()) == start;
    // The header's own bytes, then the CR before the LF that has not come yet.
    return start.size() == header.size() + 1 && start.substr(0, header.size()) == header &&
           start.back() == '\r';
}

void RecordReader::Bad() {
    if (m_badLines++ == 0) m_firstBadLine = m_lineNumber;
}

std::string RecordReadMessage(const RecordReader& reader) {
    switch (reader.Refusal()) {
        case RecordRefusal::Empty:
            return text::kRecordEmpty;
        case RecordRefusal::NoHeader:
            return text::kRecordNoHeader;
        case RecordRefusal::None:
            break;
    }
    if (reader.BadLines() == 0) return {};
    return std::string(text::kRecordBadLines) + " " + std::to_string(reader.BadLines()) + " " +
           text::kRecordFirstBadLine + " " + std::to_string(reader.FirstBadLine()) + ")";
}

}  // namespace pelmar::history
