// The handler of platform/linux's stop-signal pipe writes one byte; the event loop reads it
// and runs the exit action on the user-interface thread, once.
#include "platform/qt/stop_signals.h"

#include <QSocketNotifier>

#include "platform/linux/stop_signal_pipe.h"

namespace pelmar {

StopSignals::StopSignals(std::function<void()> onStop, std::chrono::milliseconds grace)
    : m_onStop(std::move(onStop)), m_pipe(std::make_unique<StopSignalPipe>(grace)) {
    if (m_pipe->Fd() < 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe->Fd(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        m_pipe->Take();
        m_notifier->setEnabled(false);
        if (m_onStop) m_onStop();
    });
}

// The notifier goes before the pipe it watches.
StopSignals::~StopSignals() {
    m_notifier.reset();
}

}  // namespace pelmar
