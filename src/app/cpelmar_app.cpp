// The application object: one panel, run modally, and the program ends with it.
#include "app/cpelmar_app.h"

#include "panel/sound_player.h"

namespace pelmar {

CPelmarApp::CPelmarApp(PanelWindow& window, ModalHost& host, DriveServices& drives,
                       SoundPlayer& sound, DriveChannel::BlockAllocator allocateBlock)
    : m_window(window),
      m_host(host),
      m_drives(drives),
      m_sound(sound),
      m_allocateBlock(allocateBlock) {}

int CPelmarApp::InitInstance() {
    // No profile root is registered: Linux has no registry, and on Windows the root would only
    // name a key that nothing reads or writes; the panel stores nothing under it anyway.
    CPelmarDlg dialog(m_window, m_drives, m_sound, SystemLocalClock(), m_allocateBlock);
    dialog.SetLinkLog(*m_log);
    if (m_recordFiles != nullptr) dialog.SetRecordFiles(*m_recordFiles);
    dialog.m_strRecordAtConnect = m_recordAtConnect;
    for (history::SampleSink* sink : m_sinks) dialog.AddSampleSink(*sink);
    if (m_notifier != nullptr) dialog.SetAlarmNotifier(*m_notifier);
    m_dialog = &dialog;
    const int result = m_host.DoModal(dialog);
    dialog.m_alarmNotice.OnPanelEnd();
    m_dialog = nullptr;
    // Only the exit action ends the dialog with OK; "Прибор не найден" and "Нарушена связь с
    // прибором" end it with Cancel.
    return result == kResultOk ? kExitOperator : kExitNoLink;
}

}  // namespace pelmar
