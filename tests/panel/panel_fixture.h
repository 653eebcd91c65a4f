// A dialog on the panel model with fake drives, a silent sound and a fixed clock, and the
// meter connection the panel's tests start from.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "panel/cpelmar_dlg.h"
#include "panel/local_clock.h"
#include "panel/sound_player.h"
#include "panel/testing/panel_model.h"
#include "support/fake_drives.h"
#include "support/status_record_text.h"

namespace pelmar {

class SilentSound : public SoundPlayer {
public:
    void PlayWave(const unsigned char*, std::size_t) override {}
};

class FixedClock : public LocalClock {
public:
    LocalTime Now() override { return LocalTime{2024, 12, 31, 23, 59, 59}; }
};

// One dialog on the model, bound to it, with its drives, sound and clock.
struct PanelRig {
    PanelRig() { model.Attach(dlg); }

    // Takes the meter at E: as the connect sequence does (scan, then seed) and forgets what
    // that wrote, so a test sees only its own refreshes.
    void Connect(const StatusRecord& status) {
        drives.AddMeter('E', status.Text());
        dlg.ScanDrives();
        ASSERT_EQ(dlg.m_bLinkDown, 0);
        dlg.SeedDeviceState();
        drives.ClearLog();
        model.ClearLog();
    }

    // The meter's next answer to a poll.
    void Serve(const StatusRecord& status) { drives.SetStatus('E', status.Text()); }

    FakeDrives drives;
    SilentSound sound;
    FixedClock clock;
    PanelModel model;
    CPelmarDlg dlg{model, drives, sound, clock};
};

class PanelTest : public ::testing::Test, protected PanelRig {};

}  // namespace pelmar
