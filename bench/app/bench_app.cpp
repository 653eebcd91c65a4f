// Speed of the application's own work over fake drives and the panel model: the whole
// connect sequence, one refresh tick, and the window title.
#include <benchmark/benchmark.h>

#include "app/window_title.h"
#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"
#include "panel/sound_player.h"
#include "panel/testing/panel_model.h"
#include "support/fake_drives.h"
#include "support/status_record_text.h"

namespace pelmar {
namespace {

class SilentSound : public SoundPlayer {
public:
    void PlayWave(const unsigned char*, std::size_t) override {}
};

// A panel over a free meter at the last letter, so the scan walks every letter before it.
struct Rig {
    Rig() {
        for (char letter = 'D'; letter < 'Z'; ++letter) drives.AddDrive(letter, DriveKind::Fixed);
        drives.AddMeter('Z', StatusRecord::Full().Set('h', "1").Text());
        window.Attach(dlg);
    }
    FakeDrives drives;
    PanelModel window;
    SilentSound sound;
    CPelmarDlg dlg{window, drives, sound};
};

void BM_ConnectDevice(benchmark::State& state) {
    for (auto _ : state) {
        Rig rig;
        benchmark::DoNotOptimize(rig.dlg.OnInitDialog());
    }
}
BENCHMARK(BM_ConnectDevice);

void BM_Tick(benchmark::State& state) {
    Rig rig;
    rig.dlg.OnInitDialog();
    for (auto _ : state) {
        rig.dlg.OnTimer(ID_REFRESH_TIMER);
        // The model and the fake keep every call; drop them so memory stays flat.
        rig.window.ClearLog();
        rig.drives.ClearLog();
    }
}
BENCHMARK(BM_Tick);

void BM_BuildWindowTitle(benchmark::State& state) {
    DeviceState identity;
    identity.m_nKind = 3;
    identity.m_nSerial = -1;
    identity.m_strFirmware = "\xC2\xE5\xF0\xF1\xE8\xFF 2.05";
    for (auto _ : state) benchmark::DoNotOptimize(BuildWindowTitle(identity));
}
BENCHMARK(BM_BuildWindowTitle);

}  // namespace
}  // namespace pelmar

BENCHMARK_MAIN();
