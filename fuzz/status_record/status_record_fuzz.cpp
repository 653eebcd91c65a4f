// Arbitrary bytes as a status block: the parse must stay inside the block, end with its
// cursor at most three values past the end, and give the same state when run again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "link/drive_channel.h"
#include "link/status_record.h"
#include "support/channel_rig.h"
#include "support/status_fields.h"

namespace {

// The two parses agree member by member; reals by their bits, so a NaN equals itself and
// -0 differs from 0. No text is made: this runs for every input.
bool SameValues(const pelmar::DeviceState& a, const pelmar::DeviceState& b) {
    for (const pelmar::StatusField& field : pelmar::StatusFields()) {
        if (field.real) {
            std::uint64_t x, y;
            std::memcpy(&x, &(a.*field.real), sizeof x);
            std::memcpy(&y, &(b.*field.real), sizeof y);
            if (x != y) return false;
        } else if (field.integer) {
            if (a.*field.integer != b.*field.integer) return false;
        } else if (a.*field.text != b.*field.text) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pelmar;
    static auto rig = std::make_unique<ChannelRig>();
    std::memset(rig->channel.m_rxBlock, 0, kBlockSize);
    // An empty input may come with a null pointer, which memcpy must never see.
    if (size > 0) std::memcpy(rig->channel.m_rxBlock, data, size < kBlockSize ? size : kBlockSize);

    rig->state = DeviceState();
    rig->channel.ParseStatus();
    const int end = rig->channel.m_nParsePos;
    if (end < 1 || end > static_cast<int>(kBlockSize) + 3) std::abort();
    if (rig->state.m_strFirmware.size() >= kBlockSize) std::abort();

    DeviceState again;
    ParseStatusBlock(rig->channel.m_rxBlock, again);
    if (!SameValues(again, rig->state)) std::abort();
    // A meter's record is a status record, and its parse met an end key inside the block.
    if (HoldsMeterRecord(rig->channel.m_rxBlock) &&
        (!HoldsStatusKey(rig->channel.m_rxBlock) || end > static_cast<int>(kBlockSize)))
        std::abort();
    return 0;
}
