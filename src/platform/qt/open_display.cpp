// Qt ends a start without a usable platform plugin with qFatal, which aborts (a core dump
// and "Reinstalling the application may fix this problem"). A message handler held only
// while the application is built turns that into one line and a plain exit.
#include "platform/qt/open_display.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pelmar {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage>* g_held = nullptr;

// Why no display could be opened, in the user's terms where the environment tells it.
QString Reason() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return QStringLiteral("$DISPLAY and $WAYLAND_DISPLAY are empty");
    }
    // The platform plugin's own complaint, such as "could not connect to display :5".
    for (const HeldMessage& m : *g_held) {
        if (m.category.startsWith("qt.qpa") && m.type == QtWarningMsg) return m.text;
    }
    return QStringLiteral("no window system could be reached");
}

void HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QString line =
            QStringLiteral("pelmar: no display to open the panel on (%1)\n").arg(Reason());
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        std::_Exit(kExitNoDisplay);
    }
    g_held->push_back({type, QByteArray(context.category), text});
}

}  // namespace

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv) {
    std::vector<HeldMessage> held;
    g_held = &held;
    const QtMessageHandler previous = qInstallMessageHandler(HoldBack);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    g_held = nullptr;
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    return app;
}

}  // namespace pelmar
