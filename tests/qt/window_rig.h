// The real Qt window bound to a real dialog whose meter is an in-memory drive "E:".
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panel/cpelmar_dlg.h"
#include "platform/qt/qt_panel_window.h"
#include "support/fake_drives.h"
#include "support/silent_sound.h"
#include "support/status_record_text.h"
#include "support/stepping_wall_clock.h"

namespace pelmar {

// The Qt-window side of the panel rig: the real window instead of the panel model, with the
// same fake drives and silent sound.
struct WindowRig {
    explicit WindowRig(const StatusRecord& record = StatusRecord::Full()) {
        drives.AddMeter('E', record.Text());
        dialog = std::make_unique<CPelmarDlg>(window, drives, sound);
        // A second at each tick, so the ticks a test gives the dialog directly are all due.
        dialog->m_stream.SetWallClock(tickClock);
        window.Bind(*dialog);
    }
    // The connect sequence, then the window shown and active, as the modal run leaves it.
    void ConnectAndShow() {
        dialog->ConnectDevice();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QWidget* Widget(int id) const { return window.Control(id); }
    // The commands the meter received, polls left out.
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const std::string& c : drives.CommandsWritten('E')) {
            if (c != "2") out.push_back(c);
        }
        return out;
    }
    int FocusedId() const {
        QWidget* focus = QApplication::focusWidget();
        for (int id : AllIds()) {
            if (window.Control(id) == focus) return id;
        }
        return 0;
    }
    static std::vector<int> AllIds();

    FakeDrives drives;
    SilentSound sound;
    SteppingWallClock tickClock;
    QtPanelWindow window;
    std::unique_ptr<CPelmarDlg> dialog;
};

// What an open message box showed, and the button that answered it.
struct BoxSeen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
    QStringList buttonTexts;  // in the box's order, without the mnemonic's "&"
};

// While it lives, answers every message box that opens with `answer`, once it has been open
// for `afterMs`, and keeps what each showed.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer, int afterMs = 0);
    const std::vector<BoxSeen>& Seen() const { return m_seen; }

private:
    void Look();
    QMessageBox::StandardButton m_answer;
    int m_afterMs;
    std::vector<BoxSeen> m_seen;
    QTimer m_timer;
    const QMessageBox* m_open = nullptr;  // the box seen last, until it is answered
    QElapsedTimer m_openFor;
};

}  // namespace pelmar
