// A LinkFailureHandler that records the failure path as it runs and lets a test act while
// the failure message would be on screen (the modal box runs its own message loop).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "link/drive_channel.h"

namespace pelmar {

class RecordingFailureHandler : public LinkFailureHandler {
public:
    void KillRefreshTimer() override { events.push_back("KillRefreshTimer"); }
    void ShowLinkFailure() override {
        events.push_back("ShowLinkFailure");
        if (whileShown) whileShown();
    }

    std::vector<std::string> events;
    std::function<void()> whileShown;
};

}  // namespace pelmar
