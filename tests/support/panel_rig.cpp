// The panel rig's start states, the commands the meter received, and the modal run.
#include "support/panel_rig.h"

#include <algorithm>

#include "panel/control_ids.h"
#include "res/dialog_template.h"
#include "support/command_block_bytes.h"

namespace pelmar {

namespace {

// The instant that reads as `local` in the PC's zone (away from a summer-time change).
std::chrono::system_clock::time_point InstantOf(const LocalTime& local) {
    using std::chrono::seconds;
    const std::chrono::system_clock::time_point asUtc(
        seconds(history::DaysFromCivil(local.year, local.month, local.day) * 86'400 +
                local.hour * 3600 + local.minute * 60 + local.second));
    const history::TimeZone& zone = history::SystemTimeZone();
    // The offset is wanted at the real instant, which is not known yet, so the inner call
    // estimates it and the outer one asks again there. For 12:00 in a zone two hours ahead, the
    // estimate is 10:00 UTC, the offset there is two hours, and the result is 10:00 UTC.
    return asUtc - zone.OffsetAt(asUtc - zone.OffsetAt(asUtc));
}

}  // namespace

std::chrono::system_clock::time_point ScriptedClock::Now() {
    const LocalTime now = m_instants.front();
    // The last instant is never removed, so front() has one to give at each reading as long as the
    // script held at least one. Two instants A and B read as A, B, B, B.
    if (m_instants.size() > 1) m_instants.pop_front();
    return InstantOf(now);
}

Record& PanelRig::KeepRecord(RecordFiles& files) {
    // The rig owns the record; the stream and the dialog are given this same object.
    record = std::make_unique<Record>(model, files, dlg, clock);
    record->SetSession(dlg.m_stream.History());
    dlg.m_stream.Add(*record);
    dlg.SetRecord(*record);
    return *record;
}

bool PanelRig::Connect(const StatusRecord& status) {
    drives.AddMeter(kLetter, status.Text());
    dlg.ScanDrives();
    const bool taken = dlg.m_bLinkDown == 0;
    if (taken) dlg.SeedDeviceState();
    Forget();
    // EXPECT rather than ASSERT, which would need a function returning void; the caller still gets
    // the result.
    EXPECT_TRUE(taken) << "no meter taken at " << kLetter << ":";
    return taken;
}

bool PanelRig::Attach(const StatusRecord& status) {
    const bool taken = Connect(status);
    if (taken) {
        dlg.RefreshPanel();
        // Connect has forgotten the scan and the seeding; this drops what the first refresh wrote,
        // so Sent() starts out empty.
        Forget();
    }
    return taken;
}

bool PanelRig::Start(const StatusRecord& status) {
    drives.AddMeter(kLetter, status.Text());
    dlg.OnInitDialog();
    // Initialisation can also end the dialog, so a link that is up is not enough.
    const bool taken = dlg.m_bLinkDown == 0 && !model.Ended();
    Forget();
    EXPECT_TRUE(taken) << "the panel did not start on the meter at " << kLetter << ":";
    return taken;
}

std::unique_ptr<PanelRig> PanelRig::Attached(const StatusRecord& status) {
    auto rig = std::make_unique<PanelRig>();
    // The result is not passed on: a failed attach has already failed the test in Connect, and the
    // rig is returned all the same.
    rig->Attach(status);
    return rig;
}

bool PanelRig::Tick() {
    if (model.Ended() || !model.TimerRunning(ID_REFRESH_TIMER)) return false;
    dlg.OnTimer(ID_REFRESH_TIMER);
    return true;
}

void PanelRig::Forget() {
    model.ClearLog();
    drives.ClearLog();
    // Counted after the logs are cleared, so SentWithPolls begins with the first block written
    // from now on.
    m_blocksBefore = drives.BlocksWritten(kLetter).size();
}

Commands PanelRig::SentWithPolls() const {
    const std::vector<std::string> blocks = drives.BlocksWritten(kLetter);
    Commands commands;
    for (std::size_t i = m_blocksBefore; i < blocks.size(); ++i) {
        commands.push_back(SentCommandText(blocks[i]));
    }
    return commands;
}

Commands PanelRig::Sent() const {
    Commands commands = SentWithPolls();
    // Removes only commands whose whole text is "2", the poll; a longer one that begins with 2
    // stays.
    commands.erase(std::remove(commands.begin(), commands.end(), "2"), commands.end());
    return commands;
}

int ModelHost::DoModal(CPelmarDlg& dialog) {
    ++runs;
    m_window.Attach(dialog);
    initResult = dialog.OnInitDialog();
    if (initResult != 0 && !m_window.Ended()) {
        if (const int id = FirstFocusable(m_window)) m_window.SetFocus(id);
    }
    // An empty std::function would throw when called, so a test without a script skips the loop.
    if (!m_window.Ended() && loop) loop(dialog);
    return m_window.Result();
}

int ModelHost::FirstFocusable(const PanelModel& window) {
    const DialogTemplate& t = PanelTemplate();
    for (std::size_t i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        // The tab stop comes from the template, but visibility and enabling from the window as it
        // is now, so a control hidden during initialisation is passed over.
        if ((c.styles & kTabStop) != 0 && window.Visible(c.id) && window.Enabled(c.id)) {
            return c.id;
        }
    }
    return 0;
}

}  // namespace pelmar
