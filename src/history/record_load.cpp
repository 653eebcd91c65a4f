// A record file into a stream: the reader fed chunk by chunk, then its samples into a ring
// just large enough for them.
#include "history/record_load.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "history/chart_texts.h"
#include "history/record_reader.h"
#include "history/record_texts.h"

namespace pelmar::history {

namespace {

// Large enough that a week's record is a few hundred reads, small enough to be no burden.
constexpr std::size_t kChunkBytes = 256 * 1024;

}  // namespace

bool MemoryRecordBytes::Read(char* into, std::size_t room, std::size_t& got, std::string&) {
    got = std::min({room, m_chunk, m_bytes.size() - m_at});
    std::memcpy(into, m_bytes.data() + m_at, got);
    m_at += got;
    return true;
}

LoadedRecord LoadRecord(RecordBytes& bytes) {
    LoadedRecord loaded;
    RecordReader reader;
    reader.ExpectBytes(bytes.SizeHint());
    std::vector<char> chunk(kChunkBytes);
    while (reader.Refusal() == RecordRefusal::None) {
        std::size_t got = 0;
        std::string reason;
        if (!bytes.Read(chunk.data(), chunk.size(), got, reason)) {
            loaded.message = std::string(text::kRecordUnreadable) + "\n" + reason;
            return loaded;
        }
        if (got == 0) break;
        reader.Feed(std::string_view(chunk.data(), std::min(got, chunk.size())));
    }
    reader.Finish();
    loaded.message = RecordReadMessage(reader);
    if (reader.Refusal() != RecordRefusal::None) return loaded;
    const RecordedSamples samples = reader.TakeSamples();
    loaded.samples = samples.Size();
    loaded.stream = std::make_unique<SampleStream>(std::max<std::size_t>(samples.Size(), 1));
    // All the room at once: no growth step copies a week's samples.
    loaded.stream->Reserve(samples.Size());
    samples.ForEach(0, [&](const Sample& sample) { loaded.stream->Take(sample); });
    return loaded;
}

LoadedRecord LoadRecordAt(const std::string& path, const RecordOpener& open) {
    std::string reason;
    const std::unique_ptr<RecordBytes> bytes = open ? open(path, reason) : nullptr;
    if (bytes == nullptr) {
        LoadedRecord refused;
        refused.message = std::string(text::kRecordNotOpened) + "\n" + path + "\n" + reason;
        return refused;
    }
    return LoadRecord(*bytes);
}

std::string RecordViewTitle(const std::string& path) {
    // Either separator: a Windows path may carry both.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return std::string(text::kChartTitle) + " — " + name;
}

}  // namespace pelmar::history
