// A LinkFailureHandler that records the failure path as it runs and lets a test act while
// the failure message would be on screen (the modal box runs its own message loop).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "link/drive_channel.h"

namespace pelmar {

// The failures as "Command" and "StatusRead", in the order they were reported.
class RecordingFailureHandler : public LinkFailureHandler {
public:
    void OnLinkFailure(FailedTransfer transfer) override {
        events.push_back(transfer == FailedTransfer::Command ? "Command" : "StatusRead");
        if (whileShown) whileShown();
    }

    std::vector<std::string> events;
    std::function<void()> whileShown;
};

}  // namespace pelmar
