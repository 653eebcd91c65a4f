// RefreshPanel against the panel model with the meter served from memory: the cost of one
// refresh of the panel logic itself, without any disk or window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "memory_drive.h"
#include "panel/cpelmar_dlg.h"
#include "panel/sound_player.h"
#include "panel/testing/panel_model.h"

namespace pelmar {
namespace {

// A meter of kind 4 in gamma mode with an alarm raised, as its disk holds it.
constexpr const char* kStatus =
    "A120.5,B95.25,C0.3,D1000,E1.5,F0.31,G0.42,H0.0057,I3,J0.01,K1,L0,M1234,N7,O134,R2,S1,"
    "Y2.05,a3725,b12.5,c2.5,d0.148,e12.4,f3.1,g49.3,h1,i0.5,j0.25,k42,l0,m1.25,n2,o0.1,"
    "p300,q1,s0.5,t12,34,56,u24,12,31,v9,12,22,Z\r\n";

// One drive, "E:", whose data file answers every read with the block of the moment.
class MemoryMeter : public MemoryDrive {
public:
    explicit MemoryMeter(const char* status) { Serve(status); }
    void Serve(const char* status) {
        std::memset(m_block, 0, sizeof m_block);
        std::memcpy(m_block, status, std::min(std::strlen(status), sizeof m_block));
    }

    long ReadBlock(FileHandle, void* block, std::size_t size) override {
        const std::size_t n = std::min(size, sizeof m_block);
        std::memcpy(block, m_block, n);
        return static_cast<long>(n);
    }
    long WriteBlock(FileHandle, const void*, std::size_t size) override {
        return static_cast<long>(size);
    }

private:
    unsigned char m_block[kBlockSize];
};

class SilentSound : public SoundPlayer {
public:
    void PlayWave(const unsigned char*, std::size_t) override {}
};

struct ConnectedPanel {
    explicit ConnectedPanel(const char* status) : meter(status) {
        model.Attach(dlg);
        dlg.ScanDrives();
        dlg.SeedDeviceState();
        dlg.RefreshPanel();
        model.ClearLog();
    }
    MemoryMeter meter;
    SilentSound sound;
    PanelModel model;
    CPelmarDlg dlg{model, meter, sound};
};

// The usual tick: the meter's settings stay as they were, so only the readout is written.
void RefreshUnchangedMeter(benchmark::State& state) {
    ConnectedPanel panel(kStatus);
    if (panel.dlg.m_bLinkDown != 0) state.SkipWithError("the memory meter was not taken");
    for (auto _ : state) {
        panel.dlg.RefreshPanel();
        panel.model.ClearLog();
    }
}
BENCHMARK(RefreshUnchangedMeter);

// The worst tick: every setting changed since the last one, so every list is refilled.
void RefreshChangingSettings(benchmark::State& state) {
    ConnectedPanel panel(kStatus);
    if (panel.dlg.m_bLinkDown != 0) state.SkipWithError("the memory meter was not taken");
    std::string other = kStatus;
    other.replace(other.find("O134"), 4, "O001");
    other.replace(other.find("R2"), 2, "R3");
    other.replace(other.find("S1"), 2, "S4");
    other.replace(other.find("q1"), 2, "q0");
    bool flip = false;
    for (auto _ : state) {
        panel.meter.Serve(flip ? kStatus : other.c_str());
        flip = !flip;
        panel.dlg.RefreshPanel();
        panel.model.ClearLog();
    }
}
BENCHMARK(RefreshChangingSettings);

}  // namespace
}  // namespace pelmar

BENCHMARK_MAIN();
