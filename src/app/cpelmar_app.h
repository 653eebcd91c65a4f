// The application: builds the panel on its own stack, runs it modally, and ends with it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/exit_status.h"
#include "history/sample.h"
#include "link/drive_services.h"
#include "link/link_log.h"
#include "panel/cpelmar_dlg.h"
#include "panel/panel_window.h"

namespace pelmar {

class SoundPlayer;

// The window layer's modal run: bind the dialog to the window, call OnInitDialog before the
// window is shown, and, unless the dialog was ended during it, show the window centred and
// run the modal loop until EndDialog. Returns the dialog's result.
class ModalHost {
public:
    virtual ~ModalHost() = default;
    virtual int DoModal(CPelmarDlg& dialog) = 0;
};

class CPelmarApp {
public:
    // `allocateBlock` gives the panel's transfer block (see CPelmarDlg).
    CPelmarApp(PanelWindow& window, ModalHost& host, DriveServices& drives, SoundPlayer& sound,
               DriveChannel::BlockAllocator allocateBlock = &AlignedBlock::Allocate);
    // The program ends when the panel ends; the exit status says how it ended.
    int InitInstance();
    // Where the panel's channel tells its scan and its failed transfers; silent until set.
    void SetLinkLog(LinkLog& log) { m_log = &log; }
    // The platform's record files and save dialog (see CPelmarDlg::SetRecordFiles), and the
    // file the command line names, recorded into from the connect on.
    void SetRecordFiles(RecordFiles& files) { m_recordFiles = &files; }
    void SetRecordAtConnect(std::string path) { m_recordAtConnect = std::move(path); }
    // Fed every good poll of the panel's run, after the history (the publisher, the record).
    void AddSampleSink(history::SampleSink& sink) { m_sinks.push_back(&sink); }
    // The desktop's notifications of the alarm (see CPelmarDlg::SetAlarmNotifier); none
    // unless set.
    void SetAlarmNotifier(AlarmNotifier& notifier) { m_notifier = &notifier; }
    // The meter's state while the panel runs, for a sink that needs the identity; nullptr
    // before and after.
    const DeviceState* Meter() const { return m_dialog; }

private:
    PanelWindow& m_window;
    ModalHost& m_host;
    DriveServices& m_drives;
    SoundPlayer& m_sound;
    DriveChannel::BlockAllocator m_allocateBlock;
    LinkLog* m_log = &SilentLinkLog();
    RecordFiles* m_recordFiles = nullptr;
    std::string m_recordAtConnect;
    std::vector<history::SampleSink*> m_sinks;
    AlarmNotifier* m_notifier = nullptr;
    const CPelmarDlg* m_dialog = nullptr;
};

}  // namespace pelmar
