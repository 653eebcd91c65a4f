// soak_panel [TICKS]: the panel's refresh tick, TICKS times (10^6 by default), on the panel
// model against the stand-in's meter model served from memory, its clock moved a second a
// tick. The meter keeps changing (counting noise, a source that raises the alarm a minute
// in, dose, clock, log records) and every thousand ticks the operator picks another mode
// and flips the click sound. Prints the resident memory every tenth of the run: a panel that
// leaks or keeps growing shows it here.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/cpelmar_app.h"
#include "memory_drive.h"
#include "meter_model.h"
#include "panel/cpelmar_dlg.h"
#include "panel/sound_player.h"
#include "panel/testing/panel_model.h"
#include "res/control_ids.h"

namespace {

using namespace pelmar;

class TickClock : public metersim::MonotonicClock {
public:
    double Seconds() const override { return m_now; }
    void Advance() { m_now += 1; }

private:
    double m_now = 0;
};

// The meter's disk at "E:", its two files the meter model's.
class ModelDrive : public MemoryDrive {
public:
    explicit ModelDrive(metersim::MeterModel& meter) : m_meter(meter) {}
    long ReadBlock(FileHandle, void* block, std::size_t size) override {
        unsigned char record[metersim::kBlockSize];
        m_meter.RenderStatus(record);
        const std::size_t n = size < sizeof record ? size : sizeof record;
        std::memcpy(block, record, n);
        return static_cast<long>(n);
    }
    long WriteBlock(FileHandle, const void* block, std::size_t size) override {
        m_meter.HandleBlock(static_cast<const unsigned char*>(block), size);
        return static_cast<long>(size);
    }

private:
    metersim::MeterModel& m_meter;
};

class CountingSound : public SoundPlayer {
public:
    void PlayWave(const unsigned char*, std::size_t) override { ++played; }
    long played = 0;
};

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The modal run: the connect sequence, then the ticks, then the operator's exit.
class SoakHost : public ModalHost {
public:
    SoakHost(PanelModel& window, TickClock& clock, long ticks)
        : m_window(window), m_clock(clock), m_ticks(ticks) {}

    int DoModal(CPelmarDlg& dialog) override {
        m_window.Attach(dialog);
        dialog.OnInitDialog();
        if (m_window.Ended()) {
            std::fprintf(stderr, "soak_panel: the panel ended at start\n");
            return m_window.Result();
        }
        m_window.ClearLog();
        std::printf("%10s %10s  (start: %ld kB)\n", "ticks", "RSS kB", ResidentKilobytes());
        const long every = m_ticks >= 10 ? m_ticks / 10 : 1;
        for (long tick = 1; tick <= m_ticks && !m_window.Ended(); ++tick) {
            m_clock.Advance();
            dialog.OnTimer(1);
            if (tick % 1000 == 0) {
                m_window.Pick(IDC_MODE, static_cast<int>((tick / 1000) % 5));
                m_window.Click(IDC_CLICKS);
            }
            // The model keeps every operation for its tests; the panel must not need that.
            m_window.ClearLog();
            if (tick % every == 0) std::printf("%10ld %10ld\n", tick, ResidentKilobytes());
            std::fflush(stdout);
        }
        if (m_window.Ended()) std::fprintf(stderr, "soak_panel: the panel ended early\n");
        m_window.PressKey(Key::Escape);
        return m_window.Result();
    }

private:
    PanelModel& m_window;
    TickClock& m_clock;
    long m_ticks;
};

}  // namespace

int main(int argc, char** argv) {
    long ticks = 1000000;
    if (argc > 2 || (argc == 2 && (ticks = std::strtol(argv[1], nullptr, 10)) < 1)) {
        std::fprintf(stderr, "usage: soak_panel [TICKS]   (default 1000000)\n");
        return 2;
    }
    TickClock clock;
    metersim::MeterConfig config;
    config.kind = 4;
    config.backgroundCps = 2;
    // From a minute in, the alarm sounds every third tick.
    config.sourceCps = 500;
    config.sourceAfterSeconds = 60;
    config.logInterval = 1;  // a log record a minute: the count keeps moving
    metersim::MeterModel meter(config, clock);
    ModelDrive drive(meter);
    CountingSound sound;
    PanelModel window;
    SoakHost host(window, clock, ticks);
    CPelmarApp app(window, host, drive, sound);
    const int status = app.InitInstance();
    std::printf("alarm sounded %ld times; the panel ended with %d\n", sound.played, status);
    return status;
}
