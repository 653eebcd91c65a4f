// A panel attached to an in-memory meter as the connect sequence leaves it (meter taken,
// state seeded, one refresh done), for the tests of the operator's actions and fields.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "panel/cpelmar_dlg.h"
#include "panel/local_clock.h"
#include "panel/testing/panel_model.h"
#include "panel_fixture.h"
#include "support/fake_drives.h"
#include "support/status_record_text.h"

namespace pelmar {

// Each reading of the clock takes the next instant; the last one stays.
class ScriptedClock : public LocalClock {
public:
    void Script(std::deque<LocalTime> instants) { m_instants = std::move(instants); }
    LocalTime Now() override;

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

class AttachedPanel {
public:
    static constexpr char kLetter = 'E';

    // Holds the page-aligned receive block: lives on the heap.
    static std::unique_ptr<AttachedPanel> Make(const StatusRecord& status = StatusRecord::Full());
    explicit AttachedPanel(const StatusRecord& status);

    // The command texts the meter received since it was attached, each exactly as sent
    // (the date and time commands with their own "\r"), polls left out or kept.
    std::vector<std::string> Sent() const;
    std::vector<std::string> SentWithPolls() const;
    // The meter reports this status from the next poll on.
    void MeterReports(const StatusRecord& status);

    FakeDrives drives;
    PanelModel model;
    SilentSound sound;
    ScriptedClock clock;
    CPelmarDlg dlg;

private:
    std::size_t m_blocksBefore = 0;
};

}  // namespace pelmar
