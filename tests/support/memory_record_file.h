// One record file in memory that takes every line, for tests that look at what a record
// wrote: it tells its head and tail as a platform's file does, and the save dialog names it.
#pragma once

#include <memory>
#include <string>

#include "panel/record_file.h"

namespace pelmar {

class MemoryRecordFile : public RecordFiles {
public:
    OpenedRecordFile Open(const std::string&, const std::string&) override {
        OpenedRecordFile opened;
        opened.head = text.substr(0, kRecordHeadBytes);
        opened.tail =
            text.substr(text.size() > kRecordTailBytes ? text.size() - kRecordTailBytes : 0);
        opened.size = text.size();
        opened.endsWithNewline = text.empty() || text.back() == '\n';
        opened.file = std::make_unique<Lines>(text);
        return opened;
    }
    // The save dialog's answer; empty: cancelled.
    std::string Choose(const std::string&) override { return chosen; }
    std::string text;
    std::string chosen = "/r.csv";

private:
    struct Lines : RecordFile {
        explicit Lines(std::string& to) : m_to(to) {}
        bool Append(const std::string& line, std::string&) override {
            m_to += line;
            return true;
        }
        RecordPathState PathState() override { return RecordPathState::Same; }
        std::string& m_to;
    };
};

}  // namespace pelmar
