// How long one poll takes through the mounted stand-in (poll block written, status block read
// and parsed, by the panel's own channel), beside the meter model's part of that work.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "device/device_state.h"
#include "link/drive_channel.h"
#include "meter_model.h"
#include "mounted_meter.h"
#include "platform/linux/linux_drive_services.h"
#include "support/recording_failure_handler.h"

namespace {

std::unique_ptr<metersim::MountedMeter> g_meter;
std::string g_whyNot;

void PollRoundTrip(benchmark::State& state) {
    if (!g_meter) {
        state.SkipWithError(("no mounted meter-sim: " + g_whyNot).c_str());
        return;
    }
    const std::string mountPoint = g_meter->MountPoint();
    pelmar::DeviceState device;
    pelmar::LinuxDriveServices drives(
        g_meter->Folder(), [mountPoint](const std::string& name) -> std::optional<std::string> {
            if (name == "PELMAR_DRIVE_D") return mountPoint;
            return std::nullopt;
        });
    pelmar::RecordingFailureHandler failure;
    auto channel = std::make_unique<pelmar::DriveChannel>(device, drives, failure);
    channel->ScanDrives();
    if (channel->m_bLinkDown != 0) {
        state.SkipWithError("the channel did not find the meter");
        return;
    }
    for (auto _ : state) {
        channel->ReadStatus();
        benchmark::DoNotOptimize(device.m_dCountRate);
    }
    if (channel->m_bLinkDown != 0) state.SkipWithError("a poll failed");
}
BENCHMARK(PollRoundTrip)->Unit(benchmark::kMicrosecond);

class FrozenClock : public metersim::MonotonicClock {
public:
    double Seconds() const override { return m_now; }
    double m_now = 0;
};

// The model's side of a poll: the poll block handled and one record rendered, while time
// moves on by a second each poll as the panel's refresh does.
void ModelPoll(benchmark::State& state) {
    FrozenClock clock;
    metersim::MeterModel model(metersim::MeterConfig{}, clock);
    unsigned char poll[metersim::kBlockSize] = {};
    std::memcpy(poll, "COMMANDLINE:2\r", 14);
    unsigned char block[metersim::kBlockSize];
    for (auto _ : state) {
        clock.m_now += 1;
        benchmark::DoNotOptimize(model.HandleBlock(poll, sizeof poll));
        model.RenderStatus(block);
        benchmark::DoNotOptimize(block);
    }
}
BENCHMARK(ModelPoll)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bool fuseMissing = false;
    g_meter = metersim::MountedMeter::Start({}, &g_whyNot, &fuseMissing);
    benchmark::RunSpecifiedBenchmarks();
    g_meter.reset();  // unmounts before the process ends
    benchmark::Shutdown();
    return 0;
}
