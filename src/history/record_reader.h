// A record read back: the text the record writes (a header line, then one CSV line per good
// poll) turned into samples again, fed in chunks of any size so a week's file never sits in
// memory whole, and a file still being appended to can be read up to its last whole line.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "history/sample.h"

namespace pelmar::history {

// The meter a run of samples came from, as the record's serial and kind fields name it.
struct RecordIdentity {
    std::uint32_t serial = 0;
    int kind = 0;
    bool operator==(const RecordIdentity& other) const {
        return serial == other.serial && kind == other.kind;
    }
};

// A record's samples, kept as a week of them needs: each sample's time, value and alarm bit
// (16 bytes and a bit), and what rarely changes from one line to the next (the mode, the
// threshold, the background, the meter) once per run of equal lines. Read like the history.
class RecordedSamples {
public:
    void Append(const Sample& sample, const RecordIdentity& identity);
    void Reserve(std::size_t samples);

    std::size_t Size() const { return m_ticks.size(); }
    bool Empty() const { return m_ticks.empty(); }
    // In the order of the record's lines; i must be below Size().
    Sample operator[](std::size_t i) const;
    std::chrono::system_clock::time_point TimeAt(std::size_t i) const {
        return std::chrono::system_clock::time_point(
            std::chrono::system_clock::duration(m_ticks[i]));
    }
    RecordIdentity IdentityAt(std::size_t i) const { return m_runs[RunOf(i)].identity; }
    // Calls f(sample) for each sample from index `first` on, the runs walked in step.
    template <typename F>
    void ForEach(std::size_t first, F&& f) const {
        if (first >= Size()) return;
        std::size_t run = RunOf(first);
        for (std::size_t i = first; i < Size(); ++i) {
            while (run + 1 < m_runs.size() && m_runs[run + 1].first <= i) ++run;
            f(Unpacked(i, m_runs[run]));
        }
    }
    // How many runs of equal mode, threshold, background and meter the samples make.
    std::size_t Runs() const { return m_runs.size(); }
    // The heap the samples hold, reserve included.
    std::size_t HeapBytes() const;

private:
    struct Run {
        std::size_t first;  // the first sample of the run
        int mode;
        double threshold, background;
        RecordIdentity identity;
    };
    std::size_t RunOf(std::size_t i) const;
    Sample Unpacked(std::size_t i, const Run& run) const;

    std::vector<std::int64_t> m_ticks;  // the clock's ticks since its epoch
    std::vector<double> m_values;
    std::vector<bool> m_alarms;
    std::vector<Run> m_runs;
};

enum class RecordRefusal {
    None,      // a record, or the start of one
    Empty,     // not one byte
    NoHeader,  // the first line is not the record's header
};

// Longer than any line the record writes (three numbers of a few hundred digits at most):
// past this a line is bad and skipped to its end, so a file that is not text cannot make the
// reader hold more than this.
inline constexpr std::size_t kLongestRecordLine = 4096;

class RecordReader {
public:
    // The file's size, when known before its bytes: room for its samples is made at once, so
    // a week's record is not copied as it grows.
    void ExpectBytes(std::uint64_t fileBytes);

    // The next bytes of the file, in order. Once refused, bytes are ignored.
    void Feed(std::string_view bytes);

    // Whether the file can be read. Until the header's line has ended this is None; a first
    // line that cannot become the header is NoHeader as soon as its bytes differ. Empty and
    // a header never ended are told by Finish().
    RecordRefusal Refusal() const { return m_refusal; }

    // Says the bytes fed are the whole file (for now): a file with no bytes is Empty, one
    // whose first line never ended is NoHeader. A last line without its line end is a line
    // the panel is still appending: it stays unread and is not bad. Feeding may go on
    // afterwards, when the file has grown.
    void Finish();

    // The samples in the order of their lines, each in the base unit of its mode; a value the
    // record left empty (it was not finite) is NaN.
    const RecordedSamples& Samples() const { return m_samples; }
    RecordedSamples TakeSamples();

    // Lines skipped: not of the record's form, a field out of range, a unit that is not its
    // mode's, cut short or overlong. The header is line 1.
    std::size_t BadLines() const { return m_badLines; }
    std::size_t FirstBadLine() const { return m_firstBadLine; }  // 0: none
    std::size_t LinesRead() const { return m_lineNumber; }
    // Bytes of a line not ended yet.
    std::size_t PendingBytes() const { return m_skipping ? 0 : m_carry.size(); }

private:
    void Line(std::string_view line);
    void HeaderLine(std::string_view line);
    bool HeaderCanStillCome(std::string_view start) const;
    void Bad();

    std::string m_carry;  // the start of a line whose end has not come yet
    bool m_skipping = false;
    bool m_headerSeen = false;
    bool m_anyByte = false;
    RecordRefusal m_refusal = RecordRefusal::None;
    std::size_t m_lineNumber = 0;
    std::size_t m_badLines = 0;
    std::size_t m_firstBadLine = 0;
    RecordedSamples m_samples;
};

// One line of the record, without its line end, as a sample and the meter it came from;
// false for a line that is not one the record writes. Seconds may carry a fraction.
bool ParseRecordLine(std::string_view line, Sample& sample, RecordIdentity& identity);

// The reader's outcome in the operator's words: why a file was refused, or how many lines
// were skipped and the first of them; empty when the whole file was read.
std::string RecordReadMessage(const RecordReader& reader);

}  // namespace pelmar::history
