// The station's modal run: the dialog's own timer drives the ticks; at most one tick is due at
// a time, so a slow poll never makes them pile up.
#include "platform/station/headless_window.h"

#include <poll.h>

#include <chrono>
#include <cstdio>

#include "panel/message_map.h"
#include "platform/linux/stop_signal_pipe.h"
#include "res/control_ids.h"

namespace pelmar {

void HeadlessWindow::MessageBox(const std::string& text) {
    std::fprintf(stderr, "pelmar: %s\n", text.c_str());
    std::fflush(stderr);
}

bool HeadlessWindow::AskYesNo(const std::string& text) {
    MessageBox(text);
    return false;
}

void HeadlessWindow::SetTimer(int timerId, int periodMs) {
    m_timerId = timerId;
    m_periodMs = periodMs;
    m_due = std::chrono::steady_clock::now() + std::chrono::milliseconds(periodMs);
}

void HeadlessWindow::KillTimer(int timerId) {
    if (timerId == m_timerId) m_periodMs = 0;
}

void HeadlessWindow::EndDialog(int result) {
    if (m_ended) return;
    m_ended = true;
    m_result = result;
}

int HeadlessWindow::DoModal(CPelmarDlg& dialog) {
    using Clock = std::chrono::steady_clock;
    m_ended = false;
    m_result = 0;
    dialog.OnInitDialog();
    bool exitAsked = false;
    while (!m_ended) {
        int waitMs = -1;
        if (m_periodMs > 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(m_due - Clock::now()).count();
            waitMs = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd stop{m_stop != nullptr ? m_stop->Fd() : -1, POLLIN, 0};
        if (stop.fd < 0 && waitMs < 0) {
            // Neither a timer nor a way to be stopped: nothing will ever happen.
            break;
        }
        const int ready = poll(&stop, 1, waitMs);
        if (ready > 0 && m_stop != nullptr && m_stop->Take() && !exitAsked) {
            exitAsked = true;
            // The exit action, as the operator's "Выход" runs it.
            dialog.OnNotify(Notification::Clicked, IDCANCEL);
            continue;
        }
        if (m_periodMs > 0 && Clock::now() >= m_due) {
            m_due += std::chrono::milliseconds(m_periodMs);
            if (m_due < Clock::now()) m_due = Clock::now() + std::chrono::milliseconds(m_periodMs);
            dialog.OnTimer(m_timerId);
        }
    }
    return m_result;
}

}  // namespace pelmar
