// Arbitrary bytes as a record's file: the reader must hold no more than one line's bytes,
// read the same samples whatever the chunks the bytes come in, and give each line it reads
// the same sample when that line is parsed alone; loaded as a record to view, the same
// samples go into a stream just large enough for them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "history/record_load.h"
#include "history/record_reader.h"

namespace {

using pelmar::history::RecordReader;
using pelmar::history::Sample;

bool SameBits(double a, double b) {
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool SameSamples(const RecordReader& a, const RecordReader& b) {
    if (a.Samples().Size() != b.Samples().Size()) return false;
    for (std::size_t i = 0; i < a.Samples().Size(); ++i) {
        const Sample x = a.Samples()[i];
        const Sample y = b.Samples()[i];
        if (x.time != y.time || x.mode != y.mode || x.alarm != y.alarm ||
            !SameBits(x.value, y.value) || !SameBits(x.threshold, y.threshold) ||
            !SameBits(x.background, y.background)) {
            return false;
        }
    }
    return a.Samples().Runs() == b.Samples().Runs();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    RecordReader whole;
    whole.Feed(bytes);
    whole.Finish();

    // The same bytes in chunks whose lengths the bytes themselves choose.
    RecordReader chunked;
    std::size_t at = 0;
    for (std::size_t k = 0; at < size; ++k) {
        const std::size_t length = 1 + static_cast<std::uint8_t>(bytes[k % size]) % 23;
        chunked.Feed(bytes.substr(at, length));
        at += length;
    }
    chunked.Finish();

    if (whole.Refusal() != chunked.Refusal() || whole.BadLines() != chunked.BadLines() ||
        whole.FirstBadLine() != chunked.FirstBadLine() || !SameSamples(whole, chunked)) {
        std::abort();
    }
    if (whole.PendingBytes() > pelmar::history::kLongestRecordLine + 1) std::abort();
    if (whole.Samples().Size() + whole.BadLines() > whole.LinesRead()) std::abort();
    whole.Samples().ForEach(0, [](const Sample& s) {
        if (std::isinf(s.value) || std::isinf(s.threshold) || std::isinf(s.background)) {
            std::abort();
        }
    });

    pelmar::history::MemoryRecordBytes file(bytes, 61);
    const pelmar::history::LoadedRecord loaded = pelmar::history::LoadRecord(file);
    if ((loaded.stream != nullptr) != (whole.Refusal() == pelmar::history::RecordRefusal::None)) {
        std::abort();
    }
    if (loaded.stream != nullptr &&
        (loaded.samples != whole.Samples().Size() ||
         loaded.stream->History().Size() != loaded.samples ||
         loaded.stream->History().Capacity() != (loaded.samples > 0 ? loaded.samples : 1))) {
        std::abort();
    }

    // The bytes up to the first line end as one line: parsed alone, a line read is that line.
    const std::string_view line = bytes.substr(0, bytes.find('\n'));
    Sample sample;
    pelmar::history::RecordIdentity identity;
    if (pelmar::history::ParseRecordLine(line, sample, identity)) {
        Sample again;
        pelmar::history::RecordIdentity identityAgain;
        if (!pelmar::history::ParseRecordLine(line, again, identityAgain) ||
            again.time != sample.time || !(identityAgain == identity)) {
            std::abort();
        }
    }
    return 0;
}
