// The attached panel: what a connect leaves, built from the channel and the panel alone.
#include "attached_panel.h"

#include <algorithm>

#include "support/command_block_bytes.h"

namespace pelmar {

// The script needs at least one instant, as front() is read unconditionally. With {A, B}, the
// calls give A, B, B and so on.
LocalTime ScriptedClock::Now() {
    const LocalTime now = m_instants.front();
    if (m_instants.size() > 1) m_instants.pop_front();
    return now;
}

std::unique_ptr<AttachedPanel> AttachedPanel::Make(const StatusRecord& status) {
    return std::make_unique<AttachedPanel>(status);
}

AttachedPanel::AttachedPanel(const StatusRecord& status) : dlg(model, drives, sound, clock) {
    // The model must know the dialog before the connect steps below, which write to its controls.
    model.Attach(dlg);
    drives.AddMeter(kLetter, status.Text());
    dlg.ScanDrives();
    dlg.SeedDeviceState();
    dlg.RefreshPanel();
    model.ClearLog();
    drives.ClearLog();
    // Marks where the connect's own blocks end; taken last, so the polls sent above stay out of
    // what the tests see.
    m_blocksBefore = drives.BlocksWritten(kLetter).size();
}

std::vector<std::string> AttachedPanel::SentWithPolls() const {
    const std::vector<std::string> blocks = drives.BlocksWritten(kLetter);
    std::vector<std::string> commands;
    for (std::size_t i = m_blocksBefore; i < blocks.size(); ++i) {
        commands.push_back(SentCommandText(blocks[i]));
    }
    return commands;
}

std::vector<std::string> AttachedPanel::Sent() const {
    std::vector<std::string> commands = SentWithPolls();
    // A poll is the whole text "2", so commands that merely contain that digit stay, in their
    // order.
    commands.erase(std::remove(commands.begin(), commands.end(), "2"), commands.end());
    return commands;
}

void AttachedPanel::MeterReports(const StatusRecord& status) {
    drives.SetStatus(kLetter, status.Text());
}

}  // namespace pelmar
