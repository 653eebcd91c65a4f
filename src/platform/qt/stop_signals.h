// SIGTERM, SIGINT and SIGHUP (logout, a closed terminal, a service stop) end the panel through
// its exit action, so the meter's PC link is switched off as when the operator leaves.
#pragma once

#include <functional>
#include <memory>

#include <QObject>

class QSocketNotifier;

namespace pelmar {

class StopSignals : public QObject {
    Q_OBJECT

public:
    // Runs onStop in the event loop, once, when the first stop signal arrives. Any stop signal
    // after it, of the same kind or another, takes the default action, so a panel stuck in a
    // transfer can still be stopped.
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals() override;

    bool Installed() const { return m_notifier != nullptr; }

private:
    std::function<void()> m_onStop;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace pelmar
