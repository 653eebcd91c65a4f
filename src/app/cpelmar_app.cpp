// The application object: one panel, run modally, and the program ends with it.
#include "app/cpelmar_app.h"

#include <optional>

#include "panel/record.h"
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
    CPelmarDlg dialog(m_window, m_drives, m_sound, history::SystemWallClock(), m_allocateBlock);
    dialog.SetLinkLog(*m_log);
    // The publisher first, then the record, as a record that fails stops in its own turn.
    if (m_publisher != nullptr) dialog.m_stream.Add(*m_publisher);
    std::optional<Record> record;
    if (m_recordFiles != nullptr) {
        record.emplace(m_window, *m_recordFiles, dialog, history::SystemWallClock());
        record->SetAtConnect(m_recordAtConnect);
        record->SetSession(dialog.m_stream.History());
        dialog.m_stream.Add(*record);
        dialog.SetRecord(*record);
    }
    if (m_notifier != nullptr) dialog.SetAlarmNotifier(*m_notifier);
    const int result = m_host.DoModal(dialog);
    dialog.m_alarmNotice.OnPanelEnd();
    // Only the exit action ends the dialog with OK; "Прибор не найден" and "Нарушена связь с
    // прибором" end it with Cancel.
    return result == kResultOk ? kExitOperator : kExitNoLink;
}

}  // namespace pelmar
