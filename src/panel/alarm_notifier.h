// The desktop's notifications of the meter's alarm, for the operator who is not looking at
// the panel: the platform layer delivers them, the dialog's AlarmNotice decides when.
#pragma once

#include <string>

namespace pelmar {

// One notification as the operator reads it, UTF-8.
struct AlarmNoticeText {
    std::string title;
    std::string body;
};

class AlarmNotifier {
public:
    virtual ~AlarmNotifier() = default;
    // A window of the panel (the panel, one of its boxes, its chart) is the active window:
    // the operator sees the red reading and needs no notification.
    virtual bool PanelActive() = 0;
    // The alarm began: a notification as urgent as the desktop has, with the program's
    // icon; choosing it brings the panel to the front. It takes the place of one shown
    // before.
    virtual void ShowOnset(const AlarmNoticeText& notice) = 0;
    // The alarm told by ShowOnset has ended: its notification is replaced by this one, of
    // ordinary urgency.
    virtual void ShowEnded(const AlarmNoticeText& notice) = 0;
    // What is shown is taken away: the end of an alarm seen at the panel, the panel's end.
    // Harmless when nothing is shown.
    virtual void Withdraw() = 0;
};

}  // namespace pelmar
