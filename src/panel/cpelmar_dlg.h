// The panel: owner of all state (the device state, the channel, fonts, title, editing flags,
// tick) and of every handler. Each group's members are defined in the file its heading names:
// panel/ holds the readout, echo, actions and field editing; app/ start-up, connect and timer.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "device/device_state.h"
#include "history/sample_stream.h"
#include "history/tick_schedule.h"
#include "history/wall_clock.h"
#include "link/drive_channel.h"
#include "panel/alarm_notice.h"
#include "panel/message_map.h"
#include "panel/panel_menu.h"
#include "panel/panel_window.h"
#include "res/icon.h"

namespace pelmar {

class SoundPlayer;  // panel/sound_player.h
class Record;       // panel/record.h

// Keys the window layer hands to PreTranslateMessage before the dialog's own handling.
enum class Key { Return, Escape, Other };

class CPelmarDlg : public DeviceState, public DriveChannel, private LinkFailureHandler {
public:
    // --- construction: panel/cpelmar_dlg.cpp
    // `allocateBlock` gives the transfer block: the portable aligned allocation unless the
    // platform has its own page allocator.
    CPelmarDlg(PanelWindow& window, DriveServices& drives, SoundPlayer& sound,
               history::WallClock& clock = history::SystemWallClock(),
               BlockAllocator allocateBlock = &AlignedBlock::Allocate);
    CPelmarDlg(const CPelmarDlg&) = delete;
    CPelmarDlg& operator=(const CPelmarDlg&) = delete;
    ~CPelmarDlg() override = default;

    // --- the seeding: panel/cpelmar_dlg.cpp. device/'s seeding of the wanted and shown
    // values, and the panel's own flags, which start again with each meter.
    void SeedDeviceState();

    // --- start-up and connect: app/connect_device.cpp
    int OnInitDialog();
    void ConnectDevice();
    // The connect sequence's tail once a meter's record is in: seed, title, the kind's
    // disabled controls, the first refresh (no timer).
    void ShowConnectedMeter();

    // --- refresh tick and alarm: app/refresh_timer.cpp
    void OnTimer(int timerId);
    void PlayAlarm();
    // After a good poll: the sample, at the tick's `time` on the stream's clock, into the
    // session's stream.
    void TakeSample(std::chrono::system_clock::time_point time);

    // --- readout and settings echo: panel/refresh_panel.cpp
    void RefreshPanel();

    // --- reconciliation over device/reconcile.h: panel/apply_settings.cpp
    // The threshold field's text, read once into m_szEditText, then device/'s pass.
    void ApplySettings();
    void ReadThresholdEdit();

    // --- operator actions: panel/operator_actions.cpp
    void OnBnClickedOk();
    void OnBnClickedCancel();
    void OnBnClickedResetDose();
    void OnBnClickedWriteLog();
    void OnBnClickedClearLog();
    void OnBnClickedSetClock();
    void OnCbnSelchangeMode();
    void OnCbnSelchangeLogInterval();
    void OnCbnSelchangeVoice();
    void OnBnClickedClicks();
    void OnBnClickedBacklight();
    void OnBnClickedSubtractBg();
    void OnPaint();
    const IconImage& OnQueryDragIcon();

    // --- field editing: panel/field_editing.cpp
    void OnEnSetfocusClock();
    void OnEnKillfocusClock();
    void OnEnSetfocusThreshold();
    void OnEnKillfocusThreshold();
    void ApplyClockEdit();
    // True when the key was handled here and must not reach the dialog.
    bool PreTranslateMessage(Key key);

    // --- the panel's menu: panel/panel_menu.cpp, the About box panel/about_box.cpp
    // The items in the order shown, with the record item's state.
    std::vector<MenuItem> PanelMenu() const;
    void OnChartItem();
    void OnOpenRecordItem();
    void OnAboutItem();
    // The About box's text: name, version, licence, the meter, the record.
    std::string AboutText() const;
    // The chart and the About box; without them their items do nothing. Must outlive the
    // dialog.
    void SetSideWindows(SideWindows& windows) { m_sideWindows = &windows; }
    // The record the menu's check item and the About box ask (a sink of the stream, which
    // the application keeps); without one the item shows, disabled. Must outlive the dialog.
    void SetRecord(Record& record) { m_record = &record; }
    // The menu's check item: asks the record to stop, or to ask for a file and start.
    void OnRecordItem();
    bool IsRecording() const;
    // Where the record goes; empty when none is kept.
    std::string RecordPath() const;

    // --- the desktop's notifications of the alarm: panel/alarm_notice.h. The platform's
    // notifier must outlive the dialog; without one nothing is told.
    void SetAlarmNotifier(AlarmNotifier& notifier) { m_alarmNotice.SetNotifier(notifier); }
    AlarmNotice m_alarmNotice;

    // --- dispatch: panel/message_map.cpp. The window layer reports a notification of a
    // control; the message map finds its handler. False when no entry matches.
    bool OnNotify(Notification code, int id);

    // --- members
    // The refresh tick's counter, 0..2 (app/refresh_timer.cpp).
    int m_nTick = 0;
    // Where each tick sets the next against the wall clock (app/refresh_timer.cpp).
    history::TickSchedule m_tickSchedule;
    // The operator is editing the clock row, or the threshold: the readout leaves it alone
    // (panel/field_editing.cpp).
    int m_bEditingClock = 0;
    int m_bEditingThreshold = 0;
    FontSpec m_fontSmall;
    FontSpec m_fontLarge;
    const IconImage* m_hIcon;
    std::string m_strTitle;
    char m_szEditText[64] = {};
    // The five clock texts (hour, minute, day, month, year) when clock editing began.
    std::array<std::string, 5> m_strClockAtEdit;
    // Whether the reading is drawn as an alarm: the window is told only when this changes.
    int m_bAlarmShown = 0;
    // The failure message has been shown: the panel is ending, and says so only once.
    bool m_bLinkLostShown = false;
    // Every good poll of the session, and the sinks it feeds (app/ adds the record and the
    // publisher, a chart window itself).
    history::SampleStream m_stream;

protected:
    PanelWindow& m_window;
    SoundPlayer& m_sound;
    // "Now" for the meter's clock and the record's proposed name, read in the PC's zone.
    history::WallClock& m_clock;

private:
    SideWindows* m_sideWindows = nullptr;
    Record* m_record = nullptr;

    // The channel's failure path (panel/cpelmar_dlg.cpp).
    void OnLinkFailure(FailedTransfer transfer) override;
    // The exit action's closing commands, each tried once and reported nowhere, after a
    // failure (panel/operator_actions.cpp).
    void TryClosingCommands();
};

}  // namespace pelmar
