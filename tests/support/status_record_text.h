// Status-record texts as a meter writes them: key, value, ",", one entry after the other,
// ending with "Z". Lets a test state only the keys it cares about.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pelmar {

class StatusRecord {
public:
    // A free meter (PC link 0) of kind 4 in gamma mode, every key of the record present.
    static StatusRecord Full();

    // Replaces the key's value, or appends the entry. A triple's value is "12,30,45".
    StatusRecord& Set(char key, std::string value);
    StatusRecord& Remove(char key);
    // The entries in order, then "Z" and a line break.
    std::string Text() const;

private:
    std::vector<std::pair<char, std::string>> m_entries;
};

}  // namespace pelmar
