// The alarm's notifications on a Linux desktop: the freedesktop notification service on the
// session bus, through Qt's D-Bus module. Where no bus or no service answers, the panel goes
// on as before and the diagnostics ("pelmar.notify") say so once.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "panel/alarm_notifier.h"

class QDBusPendingCallWatcher;
class QWidget;

namespace pelmar {

class DesktopNotifier final : public QObject, public AlarmNotifier {
    Q_OBJECT
public:
    // `panel` comes to the front when the operator chooses the notification; it must
    // outlive the notifier. `sayProblem` is whether the diagnostics are turned on.
    DesktopNotifier(QWidget& panel, bool sayProblem);
    // What is still shown is closed: the panel it would bring forward is gone.
    ~DesktopNotifier() override;

    bool PanelActive() override;
    void ShowOnset(const AlarmNoticeText& notice) override;
    void ShowEnded(const AlarmNoticeText& notice) override;
    void Withdraw() override;

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnClosed(uint id, uint reason);

private:
    // One request at a time goes to the service, so an end replaces the onset by the id its
    // answer gave; a request made meanwhile waits, the latest in place of an earlier one.
    struct Request {
        bool close = false;
        AlarmNoticeText notice;
        bool critical = false;
    };
    void Ask(Request request);
    void Send(const Request& request);
    void Listen();
    // Waits for the request in flight and takes its answer.
    void Finish();
    void OnAnswered(QDBusPendingCallWatcher* watcher);
    void SayOnce(const QString& problem);

    QWidget& m_panel;
    bool m_sayProblem;
    std::optional<QDBusConnection> m_bus;
    bool m_listening = false;
    unsigned m_id = 0;  // the service's id of the notification shown; 0: none
    std::unique_ptr<QDBusPendingCallWatcher> m_pending;
    bool m_pendingIsNotify = false;
    std::optional<Request> m_next;
    bool m_problemSaid = false;
};

}  // namespace pelmar
