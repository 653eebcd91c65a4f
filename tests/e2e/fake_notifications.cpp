// A notification service of a test's own: owns org.freedesktop.Notifications on the session
// bus it is started on, answers Notify with ids from 1, and writes each call it takes as one
// line to a file. `org.pelmar.Test.Choose(id)` makes it do what a desktop does when the
// operator clicks a notification: ActionInvoked(id, "default"), then NotificationClosed.
// Usage: fake-notifications RECORD_FILE. "ready" on stdout once the name is owned.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QVariantMap>

#include <cstdio>

namespace {

const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";

// "64x64 rgba" of the image-data hint, or what is wrong with it.
QString ImageOf(const QVariant& hint) {
    // The bus delivers a structure inside a variant as an unread QDBusArgument. A missing hint
    // arrives here as an invalid variant and takes this exit too.
    if (!hint.canConvert<QDBusArgument>()) return QStringLiteral("not-a-structure");
    const QDBusArgument arg = hint.value<QDBusArgument>();
    // Compared before anything is extracted, because the reads below must match the wire types one
    // for one. On a mismatch the signature itself is returned, so the record shows what the client
    // sent.
    if (arg.currentSignature() != QLatin1String("(iiibiiay)")) return arg.currentSignature();
    int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
    bool alpha = false;
    QByteArray data;
    arg.beginStructure();
    arg >> width >> height >> stride >> alpha >> bits >> channels >> data;
    arg.endStructure();
    // Rows must be tightly packed: 64x64 with 4 channels needs a stride of 256 and 16384 bytes.
    // Padded rows are marked short as well.
    const bool whole = data.size() == stride * height && stride == width * channels;
    return QStringLiteral("%1x%2%3%4")
        .arg(width)
        .arg(height)
        .arg(alpha && channels == 4 ? " rgba" : " ?")
        .arg(whole ? "" : " short");
}

// Being a virtual object, it receives raw messages for its path and picks the action by member
// name and argument count; the interface name is not looked at.
class FakeService final : public QDBusVirtualObject {
public:
    explicit FakeService(const QString& recordPath) : m_record(recordPath) {
        m_record.open(QIODevice::WriteOnly | QIODevice::Append);
    }

    QString introspect(const QString&) const override { return {}; }

    // The result tells QtDBus whether the message was dealt with; on false it answers the caller
    // with an error itself.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
        const QList<QVariant> args = message.arguments();
        const QString member = message.member();
        if (member == QLatin1String("Notify") && args.size() == 8) {
            const quint32 replaces = args[1].toUInt();
            // A replacement keeps its id and leaves the counter alone: replaces 0, 1, 0 in turn
            // get ids 1, 1, 2.
            const quint32 id = replaces != 0 ? replaces : ++m_lastId;
            const QVariantMap hints = qdbus_cast<QVariantMap>(args[6]);
            // The texts go in through one multi-argument arg() call, so a "%4" inside an app name
            // is not taken for a placeholder.
            Record(QStringLiteral("Notify id=%1 replaces=%2 app=%3 icon=%4 urgency=%5 "
                                  "entry=%6 image=%7 timeout=%8 actions=%9")
                       .arg(id)
                       .arg(replaces)
                       .arg(args[0].toString(), args[2].toString(),
                            QString::number(hints.value(QStringLiteral("urgency")).toInt()),
                            hints.value(QStringLiteral("desktop-entry")).toString(),
                            ImageOf(hints.value(QStringLiteral("image-data"))),
                            QString::number(args[7].toInt()),
                            args[5].toStringList().join(QLatin1Char(','))));
            Record(QStringLiteral("  summary=") + args[3].toString());
            Record(QStringLiteral("  body=") + args[4].toString());
            // The id stays a quint32 so that the reply carries the D-Bus type "u".
            return bus.send(message.createReply(QVariant::fromValue(id)));
        }
        if (member == QLatin1String("CloseNotification") && args.size() == 1) {
            Record(QStringLiteral("Close id=%1").arg(args[0].toUInt()));
            return bus.send(message.createReply());
        }
        if (member == QLatin1String("GetCapabilities")) {
            return bus.send(message.createReply(QStringList{"actions", "body"}));
        }
        if (member == QLatin1String("Choose") && args.size() == 1) {
            const quint32 id = args[0].toUInt();
            QDBusMessage invoked =
                QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
            invoked << id << QStringLiteral("default");
            QDBusMessage closed =
                QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("NotificationClosed"));
            closed << id << quint32{2};
            Record(QStringLiteral("Chosen id=%1").arg(id));
            // The reply goes last, so both signals are already sent when the caller of Choose gets
            // its answer. A failed send skips the rest.
            return bus.send(invoked) && bus.send(closed) && bus.send(message.createReply());
        }
        return false;
    }

private:
    void Record(const QString& line) {
        m_record.write(line.toUtf8() + '\n');
        // Flushed per line, and handlers record before they reply, so a caller holding its reply
        // can already find the line in the file.
        m_record.flush();
    }

    QFile m_record;
    quint32 m_lastId = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake-notifications RECORD_FILE\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeService service(QString::fromLocal8Bit(argv[1]));
    // The object is registered before the name is claimed, so whoever sees the name appear finds
    // the handler in place. Claiming fails if another service already owns the name.
    if (!bus.isConnected() ||
        !bus.registerVirtualObject(kPath, &service, QDBusConnection::SingleNode) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "fake-notifications: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    // Stdout to a pipe is block-buffered, and exec() below does not return while serving, so
    // without the flush a waiting parent would not see the line.
    std::fflush(stdout);
    return app.exec();
}
