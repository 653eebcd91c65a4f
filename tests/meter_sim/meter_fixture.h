// A test fixture around one mounted meter-sim: skipped with the reason where this machine
// cannot use FUSE, failed where meter-sim itself misbehaves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mounted_meter.h"

namespace metersim {

class MountedMeterTest : public ::testing::Test {
protected:
    void SetUp() override { Mount({}); }

    // Replaces the meter with one started with these options. False when there is none: the
    // test has then been marked skipped or failed and should return.
    bool Mount(const std::vector<std::string>& options) {
        Unmounting();
        meter.reset();
        std::string whyNot;
        bool fuseMissing = false;
        meter = MountedMeter::Start(options, &whyNot, &fuseMissing);
        if (!meter && fuseMissing) {
            [&] { GTEST_SKIP() << "FUSE is not usable here: " << whyNot; }();
        } else if (!meter) {
            ADD_FAILURE() << whyNot;
        } else {
            Mounted();
        }
        return meter != nullptr;
    }

    // For fixtures that build on the mount.
    virtual void Mounted() {}
    virtual void Unmounting() {}

    std::unique_ptr<MountedMeter> meter;
};

}  // namespace metersim
