// A past record opened again: its bytes read in chunks through a small seam the platform
// implements (a file on Linux and Windows alike), read into a stream of its own that a chart
// window draws as it draws the session's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "history/sample_stream.h"

namespace pelmar::history {

// The bytes of one record file, in order, from its start.
class RecordBytes {
public:
    virtual ~RecordBytes() = default;
    // The file's size when opened, or 0 when the system cannot tell: room is made at once.
    virtual std::uint64_t SizeHint() const = 0;
    // The next bytes into `into`, at most `room`: their count in `got`, 0 at the end (the end
    // as it is now: a record a running panel appends to ends at its last write). False, with
    // the system's reason, when the read failed.
    virtual bool Read(char* into, std::size_t room, std::size_t& got, std::string& reason) = 0;
};

// A record's bytes already in memory, handed out at most `chunk` at a time as a file's would
// be; the bytes must outlive it.
class MemoryRecordBytes : public RecordBytes {
public:
    explicit MemoryRecordBytes(std::string_view bytes, std::size_t chunk = 4096)
        : m_bytes(bytes), m_chunk(chunk > 0 ? chunk : 1) {}
    std::uint64_t SizeHint() const override { return m_bytes.size(); }
    bool Read(char* into, std::size_t room, std::size_t& got, std::string& reason) override;

private:
    std::string_view m_bytes;
    std::size_t m_chunk;
    std::size_t m_at = 0;
};

struct LoadedRecord {
    // The record's samples, as many as it holds (one at least), oldest first; null when the
    // file is refused or could not be read.
    std::unique_ptr<SampleStream> stream;
    // Why it is refused (no stream), or how many lines were skipped (a stream); empty when the
    // whole file was read.
    std::string message;
    std::size_t samples = 0;
};

// Reads the record to its end as it is now. A last line without its line end (a panel is
// writing it, or a crash cut it) is left out and not counted as bad.
LoadedRecord LoadRecord(RecordBytes& bytes);

// Opens a record's file (its path in UTF-8) for reading beside a panel that may be writing
// it: null, with the system's reason, when it cannot be opened or is no regular file.
using RecordOpener =
    std::function<std::unique_ptr<RecordBytes>(const std::string& path, std::string& reason)>;

// The record at `path`, opened by `open`: a file that does not open is refused with
// "Не удалось открыть запись", its path and the reason.
LoadedRecord LoadRecordAt(const std::string& path, const RecordOpener& open);

// The chart window's title for a record: "График — " and the file's name without its folder.
std::string RecordViewTitle(const std::string& path);

}  // namespace pelmar::history
