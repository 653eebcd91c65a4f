// Writes the meter's status record: entries of a key letter and its value, each ended by ",",
// then "Z", zero-padded to the block size.
#pragma once

#include <string>
#include <string_view>

#include "command_block.h"

namespace metersim {

class RecordWriter {
public:
    void Real(char key, double value, int decimals);
    void Integer(char key, long long value);
    void Text(char key, std::string_view value);
    // Three values, each ended by its own ",", two digits at least.
    void Triple(char key, int first, int second, int third);

    // Ends the record and pads it with zeros. An entry that would not have left room for the
    // end key was never written, so the record always ends in "Z" inside the block.
    void Finish(unsigned char (&block)[kBlockSize]) const;

private:
    void Entry(char key, const std::string& values);

    std::string m_text;
};

}  // namespace metersim
