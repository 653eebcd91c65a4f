// The cost of one refresh against the real Qt window, the poll served from memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include <chrono>
#include <memory>

#include "panel/cpelmar_dlg.h"
#include "panel/sound_player.h"
#include "platform/qt/qt_panel_window.h"
#include "res/control_ids.h"
#include "support/fake_drives.h"
#include "support/status_record_text.h"

namespace {

class NoSound : public pelmar::SoundPlayer {
public:
    void PlayWave(const unsigned char*, std::size_t) override {}
};

struct Rig {
    Rig() {
        drives.AddMeter('E', pelmar::StatusRecord::Full().Text());
        dialog = std::make_unique<pelmar::CPelmarDlg>(window, drives, sound);
        window.Bind(*dialog);
        dialog->ConnectDevice();
        window.KillTimer(pelmar::ID_REFRESH_TIMER);
        window.show();
        QApplication::processEvents();
    }
    pelmar::FakeDrives drives;
    NoSound sound;
    pelmar::QtPanelWindow window;
    std::unique_ptr<pelmar::CPelmarDlg> dialog;
};

// Serves the two status texts in turn, one per poll.
void Alternate(benchmark::State& state, Rig& rig, const std::string (&texts)[2], bool paint) {
    int turn = 0;
    for (auto _ : state) {
        rig.drives.SetStatus('E', texts[turn]);
        turn ^= 1;
        rig.dialog->RefreshPanel();
        if (paint) QApplication::processEvents();
    }
}

// The meter reports the same state each time: every text is rewritten with what it held.
void BM_RefreshSteady(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) rig.dialog->RefreshPanel();
}
BENCHMARK(BM_RefreshSteady)->Unit(benchmark::kMicrosecond);

// A live meter: the reading, its share of the threshold and the clock move on every poll.
const std::string kReadings[2] = {
    pelmar::StatusRecord::Full().Set('d', "0.11").Set('t', "12,30,45").Text(),
    pelmar::StatusRecord::Full().Set('d', "0.27").Set('t', "12,31,46").Text(),
};

void BM_RefreshReadingChange(benchmark::State& state) {
    Rig rig;
    Alternate(state, rig, kReadings, false);
}
BENCHMARK(BM_RefreshReadingChange)->Unit(benchmark::kMicrosecond);

// The same, with the repaint of what changed, as the event loop does after a tick.
void BM_RefreshReadingChangeAndPaint(benchmark::State& state) {
    Rig rig;
    Alternate(state, rig, kReadings, true);
}
BENCHMARK(BM_RefreshReadingChangeAndPaint)->Unit(benchmark::kMicrosecond);

// Every poll brings another mode and sound, so the lists are refilled and controls swapped.
void BM_RefreshSettingsChange(benchmark::State& state) {
    Rig rig;
    const std::string texts[2] = {
        pelmar::StatusRecord::Full().Set('S', "2").Set('O', "1").Text(),
        pelmar::StatusRecord::Full().Set('S', "1").Set('O', "130").Text(),
    };
    Alternate(state, rig, texts, false);
}
BENCHMARK(BM_RefreshSettingsChange)->Unit(benchmark::kMicrosecond);

// The reading's paint alone, against a plain label made like it (the reading as it was
// painted before it kept pictures), in turns within each iteration; each shows two readings
// in turn. The counter `ratio` is the reading's paint over the plain label's.
void BM_PaintReadingAgainstPlainLabel(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Rig rig;
    auto* reading = qobject_cast<QLabel*>(rig.window.Control(pelmar::IDC_VALUE));
    QWidget host;
    host.setPalette(rig.window.palette());
    host.resize(reading->size());
    QLabel plain(&host);
    plain.setTextFormat(reading->textFormat());
    plain.setAlignment(reading->alignment());
    plain.setIndent(reading->indent());
    plain.setFrameStyle(reading->frameStyle());
    plain.setLineWidth(reading->lineWidth());
    plain.setFont(reading->font());
    plain.resize(reading->size());
    host.show();
    QApplication::processEvents();
    const QString texts[2] = {"0.11", "0.27"};
    int turn = 0;
    Clock::duration inReading{};
    Clock::duration inPlain{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        reading->setText(texts[turn]);
        reading->repaint();
        const Clock::time_point middle = Clock::now();
        plain.setText(texts[turn]);
        plain.repaint();
        inReading += middle - start;
        inPlain += Clock::now() - middle;
        turn ^= 1;
    }
    using Microseconds = std::chrono::duration<double, std::micro>;
    const double paints = static_cast<double>(state.iterations());
    state.counters["reading_us"] = Microseconds(inReading).count() / paints;
    state.counters["plain_us"] = Microseconds(inPlain).count() / paints;
    state.counters["ratio"] = Microseconds(inReading).count() / Microseconds(inPlain).count();
}
BENCHMARK(BM_PaintReadingAgainstPlainLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
