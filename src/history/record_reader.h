// A record read back: the text the record writes (a header line, then one CSV line per good
// poll) turned into samples again, fed in chunks of any size so a week's file never sits in
// memory whole, and a file still being appended to can be read up to its last whole line.
#pragma once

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

// Samples from index `first` on carry this identity, up to the next run's first.
struct IdentityRun {
    std::size_t first = 0;
    RecordIdentity identity;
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
    const std::vector<Sample>& Samples() const { return m_samples; }
    std::vector<Sample> TakeSamples();
    const std::vector<IdentityRun>& Identities() const { return m_identities; }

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
    std::vector<Sample> m_samples;
    std::vector<IdentityRun> m_identities;
};

// One line of the record, without its line end, as a sample and the meter it came from;
// false for a line that is not one the record writes. Seconds may carry a fraction.
bool ParseRecordLine(std::string_view line, Sample& sample, RecordIdentity& identity);

// The reader's outcome in the operator's words: why a file was refused, or how many lines
// were skipped and the first of them; empty when the whole file was read.
std::string RecordReadMessage(const RecordReader& reader);

}  // namespace pelmar::history
