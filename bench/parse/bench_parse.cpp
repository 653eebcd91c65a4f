// One parse of a status block: a meter's full record, and a block packed with entries.
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "link/drive_channel.h"
#include "support/status_record_text.h"

namespace pelmar {
namespace {

struct Block {
    unsigned char bytes[kBlockSize] = {};
};

Block BlockOf(const std::string& text) {
    Block block;
    std::memcpy(block.bytes, text.data(), std::min(text.size(), kBlockSize));
    return block;
}

void ParseBlock(benchmark::State& run, const Block& block) {
    DeviceState state;
    for (auto _ : run) {
        ParseStatusBlock(block.bytes, state);
        benchmark::DoNotOptimize(state);
    }
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations()) *
                          static_cast<int64_t>(kBlockSize));
}

void FullRecord(benchmark::State& run) {
    ParseBlock(run, BlockOf(StatusRecord::Full().Text()));
}
BENCHMARK(FullRecord);

// The most values a block can hold: every third byte starts one, each converted as a real.
void BlockPackedWithEntries(benchmark::State& run) {
    std::string text;
    while (text.size() < kBlockSize) text += "c1,";
    ParseBlock(run, BlockOf(text));
}
BENCHMARK(BlockPackedWithEntries);

}  // namespace
}  // namespace pelmar

BENCHMARK_MAIN();
