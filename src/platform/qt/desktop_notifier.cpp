// Notify, CloseNotification and the ActionInvoked signal of org.freedesktop.Notifications.
#include "platform/qt/desktop_notifier.h"

#include <QApplication>
#include <QByteArray>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "panel/texts.h"
#include "res/icon.h"

namespace pelmar {

namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";
// A service that takes longer than this is not there for the alarm.
constexpr int kAnswerMs = 2000;
constexpr int kIconSize = 64;
// The urgency hint's levels.
constexpr uchar kNormal = 1;
constexpr uchar kCritical = 2;

// The program's icon as the "image-data" hint carries it, (iiibiiay): RGBA bytes row by row,
// so the notification shows it also where the icon theme does not hold the program's icon.
QVariant IconHint() {
    const std::vector<std::uint32_t> argb = DrawIcon(kIconSize);
    QByteArray bytes;
    bytes.reserve(static_cast<int>(argb.size() * 4));
    for (const std::uint32_t pixel : argb) {
        bytes.append(static_cast<char>((pixel >> 16) & 0xFF));
        bytes.append(static_cast<char>((pixel >> 8) & 0xFF));
        bytes.append(static_cast<char>(pixel & 0xFF));
        bytes.append(static_cast<char>((pixel >> 24) & 0xFF));
    }
    QDBusArgument image;
    image.beginStructure();
    image << kIconSize << kIconSize << kIconSize * 4 << true << 8 << 4 << bytes;
    image.endStructure();
    return QVariant::fromValue(image);
}

}  // namespace

DesktopNotifier::DesktopNotifier(QWidget& panel, bool sayProblem)
    : m_panel(panel), m_sayProblem(sayProblem) {}

DesktopNotifier::~DesktopNotifier() {
    // No event loop delivers answers any more: each is waited for here, so the close
    // leaves before the program ends.
    m_next.reset();
    if (m_pending) Finish();
    if (m_id != 0 && m_bus) {
        Send({true, {}, false});
        if (m_pending) Finish();
    }
}

bool DesktopNotifier::PanelActive() {
    // The panel's boxes and its chart are the panel too: the operator is looking.
    return QApplication::activeWindow() != nullptr;
}

void DesktopNotifier::ShowOnset(const AlarmNoticeText& notice) {
    Ask({false, notice, true});
}

void DesktopNotifier::ShowEnded(const AlarmNoticeText& notice) {
    Ask({false, notice, false});
}

void DesktopNotifier::Withdraw() {
    Ask({true, {}, false});
}

void DesktopNotifier::Ask(Request request) {
    if (m_pending) {
        m_next = std::move(request);
        return;
    }
    Send(request);
}

void DesktopNotifier::Send(const Request& request) {
    if (request.close && m_id == 0) return;
    // The bus is asked for at the first notification only: a run without an alarm, or
    // with --no-notify, never touches it.
    if (!m_bus) m_bus = QDBusConnection::sessionBus();
    if (!m_bus->isConnected()) {
        SayOnce(QStringLiteral("no session bus: ") + m_bus->lastError().message());
        return;
    }
    QDBusMessage message;
    if (request.close) {
        message = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                 QStringLiteral("CloseNotification"));
        message << m_id;
        m_id = 0;
    } else {
        Listen();
        QVariantMap hints;
        hints.insert(QStringLiteral("urgency"),
                     QVariant::fromValue<uchar>(request.critical ? kCritical : kNormal));
        hints.insert(QStringLiteral("desktop-entry"), QStringLiteral(PELMAR_APP_ID));
        hints.insert(QStringLiteral("image-data"), IconHint());
        message =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        // The onset stays until the operator answers it; the end goes as the desktop decides.
        message << QStringLiteral("pelmar") << m_id << QStringLiteral(PELMAR_APP_ID)
                << QString::fromStdString(request.notice.title)
                << QString::fromStdString(request.notice.body)
                << QStringList{QStringLiteral("default"), QString::fromUtf8(text::kNoticeShowPanel)}
                << hints << (request.critical ? 0 : -1);
    }
    m_pending = std::make_unique<QDBusPendingCallWatcher>(m_bus->asyncCall(message, kAnswerMs));
    m_pendingIsNotify = !request.close;
    connect(m_pending.get(), &QDBusPendingCallWatcher::finished, this,
            &DesktopNotifier::OnAnswered);
}

void DesktopNotifier::Listen() {
    if (m_listening) return;
    m_listening = true;
    m_bus->connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                   SLOT(OnActionInvoked(uint, QString)));
    m_bus->connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                   SLOT(OnClosed(uint, uint)));
}

void DesktopNotifier::Finish() {
    m_pending->waitForFinished();
    OnAnswered(m_pending.get());
}

void DesktopNotifier::OnAnswered(QDBusPendingCallWatcher* watcher) {
    if (!m_pending || watcher != m_pending.get()) return;
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        SayOnce(QStringLiteral("no notification service on the session bus: ") +
                reply.error().message());
    } else if (m_pendingIsNotify) {
        m_id = reply.value();
    }
    // Deleted later: this may run inside the watcher's own signal.
    m_pending.release()->deleteLater();
    if (m_next) {
        const Request next = *m_next;
        m_next.reset();
        Send(next);
    }
}

void DesktopNotifier::OnActionInvoked(uint id, const QString& /*action*/) {
    if (id != m_id || m_id == 0) return;
    m_panel.setWindowState((m_panel.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_panel.show();
    m_panel.raise();
    m_panel.activateWindow();
}

void DesktopNotifier::OnClosed(uint id, uint /*reason*/) {
    if (id == m_id) m_id = 0;
}

void DesktopNotifier::SayOnce(const QString& problem) {
    if (m_problemSaid) return;
    m_problemSaid = true;
    if (m_sayProblem) {
        QMessageLogger(nullptr, 0, nullptr, "pelmar.notify").info().noquote() << problem;
    }
}

}  // namespace pelmar
