// The panel's mode table against the meter stand-in: each mode's threshold command, composed
// as the panel sends it, comes back in the record under that mode's threshold key.
#include <string>

#include <gtest/gtest.h>

#include "device/commands.h"
#include "device/mode_table.h"
#include "link/command_block.h"
#include "link/drive_channel.h"
#include "manual_clock.h"
#include "meter_model.h"

namespace metersim {
namespace {

TEST(ModeThresholds, EachCommandComesBackUnderItsModesKey) {
    for (const pelmar::ModeRow& row : pelmar::kModeRows) {
        ManualClock clock;
        MeterModel meter{MeterConfig{}, clock};
        unsigned char block[kBlockSize] = {};
        pelmar::ComposeCommandBlock(block, pelmar::cmd::Threshold(row.mode, 123.0).c_str());
        const CommandOutcome outcome = meter.HandleBlock(block, sizeof block);
        EXPECT_EQ(outcome.verdict, Verdict::Done) << "mode " << row.mode << ": " << outcome.note;

        unsigned char status[kBlockSize] = {};
        meter.RenderStatus(status);
        pelmar::DeviceState state;
        pelmar::ParseStatusBlock(status, state);
        EXPECT_EQ(state.*row.threshold, 123.0) << "mode " << row.mode;
        const std::string record(reinterpret_cast<const char*>(status), sizeof status);
        EXPECT_NE(record.find(std::string(1, row.thresholdKey) + "123"), std::string::npos)
            << "mode " << row.mode << ": " << record.c_str();
    }
}

}  // namespace
}  // namespace metersim
