// The panel rig: one dialog on the panel model with fake drives, the silent sound player and
// a scripted clock, the states a test starts from (bare, connected, attached, started), the
// commands the meter received since, and the modal run over the model.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cpelmar_app.h"
#include "history/civil_time.h"
#include "history/wall_clock.h"
#include "panel/cpelmar_dlg.h"
#include "panel/record.h"
#include "panel/testing/panel_model.h"
#include "support/fake_drives.h"
#include "support/silent_sound.h"
#include "support/status_record_text.h"
#include "support/stepping_wall_clock.h"

namespace pelmar {

using history::LocalTime;

// Each reading of the clock takes the next instant, given as the PC's local time; the last one
// stays.
class ScriptedClock : public history::WallClock {
public:
    void Script(std::deque<LocalTime> instants) { m_instants = std::move(instants); }
    std::chrono::system_clock::time_point Now() override;

private:
    std::deque<LocalTime> m_instants{{2024, 5, 17, 12, 0, 0}};
};

using Commands = std::vector<std::string>;

// The full record's meter: gamma mode, sound 131 (clicks, voice every 120 s), backlight on,
// log interval 2, gamma threshold 0.30, count rate 12.5 per second, background 0.25, clock
// 12:30:45 on 17 May 2024.
inline StatusRecord Meter() {
    return StatusRecord::Full();
}

struct PanelRig {
    static constexpr char kLetter = 'E';

    // Bound to the model, no drive yet. The stream's clock moves a second at each tick, as
    // the refresh timer moves the wall clock, so every tick a test gives is one.
    PanelRig() {
        model.Attach(dlg);
        dlg.m_stream.SetWallClock(tickClock);
    }
    PanelRig(const PanelRig&) = delete;
    PanelRig& operator=(const PanelRig&) = delete;

    // Takes the meter at E: as the connect sequence does (scan, then seed) and forgets what
    // that wrote, so a test sees only its own refreshes. False, and the test fails, when no
    // meter was taken.
    bool Connect(const StatusRecord& status = Meter());
    // Connect, then the first refresh, as the connect sequence leaves the panel.
    bool Attach(const StatusRecord& status = Meter());
    // The whole dialog initialisation (link on, refresh, timer), as the modal run starts it.
    bool Start(const StatusRecord& status = Meter());
    // An attached panel on the heap, for tests that keep one per case.
    static std::unique_ptr<PanelRig> Attached(const StatusRecord& status = Meter());

    // A refresh tick as the window delivers it: false, and nothing reaches the dialog, when
    // the refresh timer is not running or the dialog has ended.
    bool Tick();

    // The meter's answer to the next poll, and to every later one.
    void Serve(const StatusRecord& status) { drives.SetStatus(kLetter, status.Text()); }

    // The command texts the meter at E: received since the connect, each exactly as sent
    // (the date and time commands with their own "\r"), polls left out or kept.
    Commands Sent() const;
    Commands SentWithPolls() const;

    // A record on `files`, fed by the dialog's stream and asked by its menu, as the
    // application keeps one; its proposed names take the scripted clock's time.
    Record& KeepRecord(RecordFiles& files);

    FakeDrives drives;
    SilentSound sound;
    ScriptedClock clock;
    SteppingWallClock tickClock;
    PanelModel model;
    CPelmarDlg dlg{model, drives, sound, clock};
    std::unique_ptr<Record> record;

private:
    void Forget();
    std::size_t m_blocksBefore = 0;
};

// A test that starts from a bare rig.
class PanelTest : public ::testing::Test, protected PanelRig {};

// The modal run over the panel model, as the dialog manager does it: initialise the dialog,
// give the focus to the first control in tab order that can take it (when OnInitDialog
// asks for that by returning non-zero and the dialog was not ended), then run the "message
// loop" a test scripts.
class ModelHost : public ModalHost {
public:
    explicit ModelHost(PanelModel& window) : m_window(window) {}

    int DoModal(CPelmarDlg& dialog) override;

    // The first control of the template, which is the tab order, that has a tab stop and is
    // visible and enabled now; 0 when there is none.
    static int FirstFocusable(const PanelModel& window);

    std::function<void(CPelmarDlg&)> loop;  // runs while the panel would be shown
    int runs = 0;
    int initResult = 0;

private:
    PanelModel& m_window;
};

}  // namespace pelmar
