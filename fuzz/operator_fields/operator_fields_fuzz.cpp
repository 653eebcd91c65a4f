// Arbitrary operator entries through the panel's own apply path: the text sits in the
// threshold field of the panel model, CPelmarDlg::ApplySettings reads it and sends what
// differs through the drive channel. Every command must be short printable ASCII, a
// threshold within its mode's range, no threshold sent back while the field still shows
// the meter's, and a clock entry in range.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/clock_entry.h"
#include "device/mode_table.h"
#include "device/number_text.h"
#include "device/reconcile.h"
#include "link/drive_services.h"
#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"
#include "panel/readout_format.h"
#include "panel/testing/panel_model.h"
#include "support/command_block_bytes.h"
#include "support/silent_sound.h"

namespace {

using namespace pelmar;

// One meter at "D:" that answers every poll with the same free record and keeps only the
// commands of the current input.
class RecordingMeter : public DriveServices {
public:
    DriveKind KindOfDrive(const char* root) override {
        return root[0] == 'D' ? DriveKind::Removable : DriveKind::NoRoot;
    }
    FileHandle OpenForRead(const char*) override { return kData; }
    FileHandle OpenForWrite(const char*, CreateMode) override { return kCommand; }
    bool QuerySize(FileHandle) override { return true; }
    long ReadBlock(FileHandle, void* block, std::size_t size) override {
        static constexpr char kRecord[] = "y4,M1,v21,3,9,Y1.0,l0,S1,Z";
        const std::size_t n = std::min(size, sizeof kRecord - 1);
        std::memcpy(block, kRecord, n);
        return static_cast<long>(n);
    }
    long WriteBlock(FileHandle, const void* block, std::size_t size) override {
        sent.push_back(SentCommandText(std::string(static_cast<const char*>(block), size)));
        return static_cast<long>(size);
    }
    void Close(FileHandle) override {}

    std::vector<std::string> sent;

private:
    static constexpr FileHandle kData = 3;
    static constexpr FileHandle kCommand = 4;
};

struct Rig {
    Rig() {
        model.Attach(dlg);
        dlg.ScanDrives();
        if (dlg.m_bLinkDown != 0) std::abort();
    }
    RecordingMeter meter;
    SilentSound sound;  // the apply path plays nothing
    PanelModel model;
    CPelmarDlg dlg{model, meter, sound};
};

// First byte: the meter's mode (including modes outside 0..4); then fields split at '\n':
// threshold, hour, minute, day, month, year, and the meter's own threshold of that mode.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (fields.size() < 6) {
        const std::size_t cut = text.find('\n');
        if (cut == std::string_view::npos) break;
        fields.push_back(text.substr(0, cut));
        text.remove_prefix(cut + 1);
    }
    fields.push_back(text);
    while (fields.size() < 7) fields.emplace_back();
    return fields;
}

void CheckCommand(const std::string& command, int mode) {
    if (command.empty() || command.size() > 64) std::abort();
    for (const char c : command) {
        if (c < 0x20 || c > 0x7e) std::abort();
    }
    const char kind = command[0];
    if (kind == 'A' || kind == 'B' || kind == 'C' || kind == 'D' || kind == 'T') {
        const double value = ReadReal(std::string_view(command).substr(1));
        if (!(value >= 0.0 && value <= ThresholdUpperBound(mode))) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static auto rig = std::make_unique<Rig>();
    const int mode = static_cast<int>(data[0] % 7) - 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string_view> fields = Fields(text);

    if (const auto value = ReadThresholdText(fields[0])) {
        if (!std::isfinite(*value)) std::abort();
    }

    CPelmarDlg& dlg = rig->dlg;
    static_cast<DeviceState&>(dlg) = DeviceState();
    dlg.m_nMode = mode;
    const ModeRow* row = ModeRowOf(mode);
    if (row != nullptr) dlg.*row->threshold = ReadReal(fields[6]);
    dlg.SeedDeviceState();
    // What the readout would show in the field right now.
    const std::optional<ThresholdTexts> shown = ThresholdOf(dlg);

    rig->meter.sent.clear();
    rig->model.SetText(IDC_THRESHOLD, std::string(fields[0]));
    rig->model.ClearLog();
    dlg.ApplySettings();
    if (dlg.m_bLinkDown != 0) std::abort();

    // Only a threshold can differ: every other wanted value was just seeded.
    const std::vector<std::string>& sent = rig->meter.sent;
    if (sent.size() > 1) std::abort();
    for (const std::string& command : sent) CheckCommand(command, mode);
    if (!sent.empty()) {
        if (row == nullptr || sent[0][0] != row->thresholdCommand) std::abort();
        // The field the panel reads holds 63 characters at most.
        const std::string field(fields[0].substr(0, sizeof dlg.m_szEditText - 1));
        if (shown && field.c_str() == shown->value) std::abort();
    }
    if (row != nullptr && dlg.*row->threshold != dlg.*row->thresholdWanted) std::abort();

    if (const auto clock = ReadClockEntry(fields[1], fields[2], fields[3], fields[4], fields[5])) {
        if (clock->hour < 0 || clock->hour > 23 || clock->minute < 0 || clock->minute > 59 ||
            clock->day < 1 || clock->day > 31 || clock->month < 1 || clock->month > 12 ||
            clock->year < 0 || clock->year > 99) {
            std::abort();
        }
    }
    return 0;
}
