// The status-record text builder.
#include "support/status_record_text.h"

#include <algorithm>

namespace pelmar {

// Each key stands once, in the order Text will write it. The values are kept as text, so a test
// controls the exact digits the parser sees.
StatusRecord StatusRecord::Full() {
    StatusRecord record;
    record.m_entries = {
        {'A', "100.0"}, {'B', "200.0"},    {'C', "0.30"},    {'D', "1000.0"}, {'E', "1.0"},
        {'F', "0.05"},  {'G', "0.12"},     {'H', "0.0057"},  {'I', "1"},      {'J', "0.004"},
        {'K', "1.2"},   {'L', "0"},        {'M', "12345"},   {'N', "0"},      {'O', "131"},
        {'R', "2"},     {'S', "1"},        {'Y', "1.07"},    {'a', "3600.0"}, {'b', "0.15"},
        {'c', "12.5"},  {'d', "0.11"},     {'e', "3.5"},     {'f', "0.8"},    {'g', "37.0"},
        {'h', "0"},     {'i', "0.0"},      {'j', "0.0"},     {'k', "42"},     {'l', "0"},
        {'m', "0.0"},   {'n', "0"},        {'o', "0.5"},     {'p', "900.0"},  {'q', "1"},
        {'s', "0.25"},  {'t', "12,30,45"}, {'u', "24,5,17"}, {'v', "21,3,9"}, {'y', "4"},
    };
    return record;
}

// A replaced value keeps its place in the record, while a new key goes to the end. Returning the
// record lets calls be chained, as in Full().Set('d', "0.20").Text().
StatusRecord& StatusRecord::Set(char key, std::string value) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [key](const auto& entry) { return entry.first == key; });
    if (it == m_entries.end()) {
        m_entries.emplace_back(key, std::move(value));
    } else {
        it->second = std::move(value);
    }
    return *this;
}

// Drops each entry with this key and keeps the order of the rest; a key that is absent changes
// nothing.
StatusRecord& StatusRecord::Remove(char key) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [key](const auto& entry) { return entry.first == key; }),
                    m_entries.end());
    return *this;
}

// The comma follows every value, the last one included, so a full record ends "y4,Z" and a line
// break. A triple's own commas go out unchanged: 't' gives "t12,30,45,". With no entries the text
// is just the ending.
std::string StatusRecord::Text() const {
    std::string text;
    for (const auto& [key, value] : m_entries) {
        text += key;
        text += value;
        text += ',';
    }
    text += "Z\r\n";
    return text;
}

}  // namespace pelmar
