// An AlarmNotifier that shows nothing and keeps what it was asked, with the panel's
// activity as a test sets it.
#pragma once

#include <string>
#include <vector>

#include "panel/alarm_notifier.h"

namespace pelmar {

class RecordingNotifier : public AlarmNotifier {
public:
    struct Call {
        std::string what;  // "onset", "ended", "withdraw"
        AlarmNoticeText notice;
    };
    bool PanelActive() override { return active; }
    void ShowOnset(const AlarmNoticeText& notice) override { calls.push_back({"onset", notice}); }
    void ShowEnded(const AlarmNoticeText& notice) override { calls.push_back({"ended", notice}); }
    void Withdraw() override { calls.push_back({"withdraw", {}}); }

    // The calls' names in order.
    std::vector<std::string> What() const {
        std::vector<std::string> names;
        for (const Call& call : calls) names.push_back(call.what);
        return names;
    }

    bool active = false;
    std::vector<Call> calls;
};

}  // namespace pelmar
