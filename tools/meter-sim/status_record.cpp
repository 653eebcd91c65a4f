// Formats status record entries without the process locale.
#include "status_record.h"

#include <cstring>

#include "number_codec.h"

namespace metersim {

void RecordWriter::Real(char key, double value, int decimals) {
    Entry(key, FormatReal(value, decimals) + ",");
}

void RecordWriter::Integer(char key, long long value) {
    Entry(key, std::to_string(value) + ",");
}

void RecordWriter::Text(char key, std::string_view value) {
    Entry(key, std::string(value) + ",");
}

void RecordWriter::Triple(char key, int first, int second, int third) {
    Entry(key, FormatTwoDigits(first) + "," + FormatTwoDigits(second) + "," +
                   FormatTwoDigits(third) + ",");
}

void RecordWriter::Entry(char key, const std::string& values) {
    // Counts the key, the values and one byte kept for the closing "Z". An entry that does not fit
    // is left out whole and silently, while a shorter one after it may still go in.
    if (m_text.size() + 1 + values.size() + 1 > kBlockSize) return;
    m_text += key;
    m_text += values;
}

void RecordWriter::Finish(unsigned char (&block)[kBlockSize]) const {
    std::memset(block, 0, kBlockSize);
    // Needs no length check: Entry keeps the text at least one byte shorter than the block, which
    // also leaves room for "Z".
    std::memcpy(block, m_text.data(), m_text.size());
    block[m_text.size()] = 'Z';
}

}  // namespace metersim
