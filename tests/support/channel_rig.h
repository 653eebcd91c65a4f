// A drive channel wired to fake drives and a recording failure handler. It holds the
// page-aligned receive block, so make it with std::make_unique rather than on a small stack.
#pragma once

#include <string_view>

#include "device/device_state.h"
#include "link/drive_channel.h"
#include "support/fake_drives.h"
#include "support/recording_failure_handler.h"

namespace pelmar {

// The channel with its receive block, its parse cursor and the parser's steps open to a
// test that fills the block by hand and walks it.
class OpenChannel : public DriveChannel {
public:
    using DriveChannel::DriveChannel;
    using DriveChannel::m_nParsePos;
    using DriveChannel::m_rxBlock;
    using DriveChannel::NextInt;
    using DriveChannel::NextReal;
    using DriveChannel::NextToken;
    using DriveChannel::ParseStatus;
};

struct ChannelRig {
    DeviceState state;
    FakeDrives drives;
    RecordingFailureHandler failure;
    OpenChannel channel{state, drives, failure};

    // Puts a meter with this status at `letter` and scans; true when the channel took it.
    // The call log is emptied afterwards, so a test sees only what it does itself.
    bool Connect(char letter, std::string_view statusText) {
        drives.AddMeter(letter, statusText);
        channel.ScanDrives();
        drives.ClearLog();
        return channel.m_bLinkDown == 0 && channel.m_szRoot[0] == letter;
    }
};

}  // namespace pelmar
