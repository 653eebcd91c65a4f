// SIGTERM, SIGINT and SIGHUP (logout, a closed terminal, a service stop) end the panel through
// its exit action, so the meter's PC link is switched off as when the operator leaves.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>

class QSocketNotifier;

namespace pelmar {

class StopSignalPipe;  // platform/linux/stop_signal_pipe.h

class StopSignals : public QObject {
    Q_OBJECT

public:
    // How long the exit action may take before a further stop signal ends the program.
    static constexpr std::chrono::milliseconds kGrace{2000};

    // Runs onStop in the event loop, once, when the first stop signal arrives. Stop signals
    // that follow within `grace` of the first, of the same kind or another, are taken as the
    // same request: a closed terminal sends SIGHUP twice (the shell's, then the kernel's), and
    // a service manager may repeat SIGTERM at once. One that comes later takes the default
    // action, so a panel whose exit action is stuck can still be stopped.
    explicit StopSignals(std::function<void()> onStop, std::chrono::milliseconds grace = kGrace);
    ~StopSignals() override;

    bool Installed() const { return m_notifier != nullptr; }

private:
    std::function<void()> m_onStop;
    std::unique_ptr<StopSignalPipe> m_pipe;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace pelmar
