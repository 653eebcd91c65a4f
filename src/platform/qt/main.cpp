// pelmar: the panel on the Linux drives and sound, in the Qt window.
#include <QApplication>
#include <QFileInfo>

#include "app/cpelmar_app.h"
#include "platform/linux/alsa_sound_player.h"
#include "platform/linux/linux_drive_services.h"
#include "platform/qt/qt_panel_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Message boxes carry the program's own name, its file name without the extension.
    const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName()
                                     : QString();
    QCoreApplication::setApplicationName(program.isEmpty() ? QStringLiteral("pelmar") : program);

    pelmar::LinuxDriveServices drives;
    pelmar::AlsaSoundPlayer sound;
    pelmar::QtPanelWindow window;
    pelmar::CPelmarApp panel(window, window, drives, sound);
    return panel.InitInstance();
}
