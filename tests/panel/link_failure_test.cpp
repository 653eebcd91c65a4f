// The panel's failure path against a fake meter: one message per failure, the closing
// commands still tried, and nothing written where the meter's disk was.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "panel/control_ids.h"
#include "panel/texts.h"
#include "support/panel_rig.h"

namespace pelmar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kMeter = PanelRig::kLetter;

struct FailureCase {
    const char* what;
    std::function<void(PanelRig&)> fault;
    std::function<void(PanelRig&)> act;
    Commands reached;   // whole command blocks the meter received from the fault on
    bool timerStopped;  // a failed read stops the ticks; a failed command does not
};

void Refresh(PanelRig& p) {
    p.dlg.RefreshPanel();
}

const FailureCase kFailures[] = {
    {"a poll's read fails", [](PanelRig& p) { p.drives.Fail(kMeter, DriveOp::ReadBlock); }, Refresh,
     Commands{"2", "Z", "l0", "a"}, true},
    {"a poll's size query fails", [](PanelRig& p) { p.drives.Fail(kMeter, DriveOp::QuerySize); },
     Refresh, Commands{"2", "Z", "l0", "a"}, true},
    {"a poll's command file does not open once",
     [](PanelRig& p) { p.drives.Fail(kMeter, DriveOp::OpenForWrite).Times(1); }, Refresh,
     Commands{"Z", "l0", "a"}, false},
    {"the data file gives no bytes", [](PanelRig& p) { p.drives.SetFile(kMeter, "DATA.TXT", ""); },
     Refresh, Commands{"2", "Z", "l0", "a"}, true},
    {"the block holds no status key",
     [](PanelRig& p) { p.drives.SetFile(kMeter, "DATA.TXT", std::string(512, '\0')); }, Refresh,
     Commands{"2", "Z", "l0", "a"}, true},
    {"an action's command is lost once",
     [](PanelRig& p) { p.drives.Fail(kMeter, DriveOp::WriteBlock).Times(1); },
     [](PanelRig& p) { p.model.Click(IDC_WRITE_LOG); }, Commands{"Z", "l0", "a"}, false},
    // Each closing command is tried once, whatever became of the one before.
    {"the error lasts into the first closing command",
     [](PanelRig& p) { p.drives.Fail(kMeter, DriveOp::WriteBlock).Times(2); }, Refresh,
     Commands{"l0", "a"}, false},
    {"the command file stays shut",
     [](PanelRig& p) { p.drives.Fail(kMeter, DriveOp::OpenForWrite); }, Refresh, Commands{}, false},
    // Its mount detached, the meter's letter names an empty folder on the PC's own disk.
    {"the meter's disk has gone",
     [](PanelRig& p) {
         p.drives.RemoveFile(kMeter, "DATA.TXT");
         p.drives.RemoveFile(kMeter, "ZATA.TXT");
     },
     Refresh, Commands{}, false},
};

std::vector<std::string> Since(const PanelRig& panel, std::size_t before) {
    const std::vector<std::string> all = panel.drives.CommandsWritten(kMeter);
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
}

TEST(LinkFailure, OneMessageTheClosingCommandsTriedAndTheEnd) {
    for (const FailureCase& c : kFailures) {
        auto panel = PanelRig::Attached();
        panel->model.SetTimer(ID_REFRESH_TIMER, 1000);
        const std::size_t before = panel->drives.CommandsWritten(kMeter).size();
        c.fault(*panel);
        c.act(*panel);

        ASSERT_EQ(panel->model.Boxes().size(), 1u) << c.what;
        EXPECT_EQ(panel->model.Boxes()[0].text, text::kLinkLost) << c.what;
        EXPECT_EQ(Since(*panel, before), c.reached) << c.what;
        EXPECT_EQ(panel->model.TimerRunning(ID_REFRESH_TIMER), !c.timerStopped) << c.what;
        EXPECT_TRUE(panel->model.Ended()) << c.what;
        EXPECT_EQ(panel->model.Result(), kResultCancel) << c.what;
        EXPECT_EQ(panel->dlg.m_bLinkDown, 1) << c.what;
        EXPECT_EQ(panel->dlg.IoBlock(), nullptr) << c.what;
        EXPECT_THAT(panel->drives.Misuses(), IsEmpty()) << c.what;
        EXPECT_EQ(panel->drives.OpenFileCount(), 0) << c.what;
    }
}

// Ticks and clicks that still arrive before the window closes find nothing to do.
TEST(LinkFailure, NothingMoreIsTriedOrShownAfterIt) {
    for (const FailureCase& c : kFailures) {
        auto panel = PanelRig::Attached();
        c.fault(*panel);
        c.act(*panel);
        const std::size_t calls = panel->drives.Calls().size();
        panel->dlg.RefreshPanel();
        panel->model.Click(IDC_WRITE_LOG);
        panel->model.Close();

        EXPECT_EQ(panel->drives.Calls().size(), calls) << c.what;
        EXPECT_EQ(panel->model.Boxes().size(), 1u) << c.what;
        EXPECT_EQ(panel->model.Count(Op::EndDialog), 1u) << c.what;
        EXPECT_EQ(panel->model.Result(), kResultCancel) << c.what;
    }
}

TEST(LinkFailure, NoFileIsLeftWhereTheMetersDiskWas) {
    auto panel = PanelRig::Attached();
    panel->drives.RemoveFile(kMeter, "DATA.TXT");
    panel->drives.RemoveFile(kMeter, "ZATA.TXT");
    panel->dlg.RefreshPanel();

    EXPECT_FALSE(panel->drives.HasFile(kMeter, "ZATA.TXT"));
    EXPECT_FALSE(panel->drives.HasFile(kMeter, "DATA.TXT"));
    for (const DriveCall& call : panel->drives.Calls()) {
        EXPECT_FALSE(call.mayCreate) << DriveOpName(call.op) << " " << call.target;
    }
}

}  // namespace
}  // namespace pelmar
