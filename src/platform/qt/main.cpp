// pelmar: the panel on the Linux drives and sound, in the Qt window.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/cpelmar_app.h"
#include "app/run_with_options.h"
#include "platform/linux/alsa_sound_player.h"
#include "platform/linux/linux_drive_services.h"
#include "platform/linux/linux_record_bytes.h"
#include "platform/linux/linux_record_files.h"
#include "platform/qt/box_answering.h"
#include "platform/qt/desktop_notifier.h"
#include "platform/qt/open_display.h"
#include "platform/qt/qt_log_sink.h"
#include "platform/qt/qt_panel_window.h"
#include "platform/qt/qt_record_view.h"
#include "platform/qt/qt_russian.h"
#include "platform/qt/record_file_dialog.h"
#include "platform/qt/stop_signals.h"
#include "platform/station/station.h"

namespace {

// With PELMAR_TRACE_TITLE naming a file, each caption the panel is given is written there,
// so a test on the offscreen platform, which has no title bar to read, can see it.
void TraceTitleTo(const QString& path, pelmar::QtPanelWindow& window) {
    QObject::connect(&window, &QWidget::windowTitleChanged, [path](const QString& title) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(title.toUtf8() + '\n');
        }
    });
}

// The record's files on Linux, named in Qt's save dialog; the meter's disk is the folder its
// drive letter stands for.
class QtRecordFiles final : public pelmar::LinuxRecordFiles {
public:
    QtRecordFiles(QWidget& window, pelmar::LinuxDriveServices& drives)
        : LinuxRecordFiles([&drives](const std::string& root) {
              return root.empty() ? std::string() : drives.DriveAt(root[0]).folder;
          }),
          m_window(window) {}
    std::string Choose(const std::string& fileName) override {
        return pelmar::ChooseRecordFile(&m_window, fileName);
    }

private:
    QWidget& m_window;
};

// The core's messages keep a line each in a box; stderr has one line per message.
std::string OneLine(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
        text.replace(at, 1, ": ");
    }
    return text;
}

// --view: the record's chart alone, no meter looked for; the program ends when it is closed.
// The file is read before the display is opened, so a refusal needs none.
int ViewRecord(int& argc, char** argv, const std::string& path) {
    pelmar::history::LoadedRecord loaded =
        pelmar::history::LoadRecordAt(path, &pelmar::OpenLinuxRecordBytes);
    const std::string message = loaded.message;
    if (loaded.stream == nullptr) {
        std::fprintf(stderr, "pelmar: %s\n", OneLine(message).c_str());
        return pelmar::kExitNoRecord;
    }
    const std::unique_ptr<QApplication> app = pelmar::OpenDisplay(argc, argv);
    const pelmar::QtRussian russian;
    pelmar::QtRecordView* view =
        pelmar::QtRecordView::Show(std::move(loaded.stream), path, nullptr);
    QObject::connect(view, &pelmar::QtRecordView::Closed, app.get(), &QCoreApplication::quit);
    if (!message.empty()) {
        std::fprintf(stderr, "pelmar: %s\n", OneLine(message).c_str());
        QMessageBox::warning(view->Window(), QCoreApplication::applicationName(),
                             QString::fromStdString(message));
    }
    app->exec();
    return pelmar::kExitOperator;
}

}  // namespace

int main(int argc, char** argv) {
    // The help, the version and a refused line are answered before any window exists.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const pelmar::CommandLineAnswer answer = pelmar::AnswerCommandLine(
        args, {pelmar::kOnLinux, argc > 0 ? argv[0] : "pelmar", PELMAR_VERSION});
    if (!answer.runPanel) {
        std::fprintf(answer.refused ? stderr : stdout, "%s\n", answer.text.c_str());
        return answer.exitStatus;
    }
    // A station needs neither a display nor anything of Qt.
    if (answer.options.headless) return pelmar::RunHeadless(answer.options);
    if (!answer.options.view.empty()) return ViewRecord(argc, argv, answer.options.view);
    const std::unique_ptr<QApplication> app = pelmar::OpenDisplay(argc, argv);
    const pelmar::QtRussian russian;
    // Message boxes carry the program's own name, its file name without the extension.
    const QString program =
        argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName() : QString();
    QCoreApplication::setApplicationName(program.isEmpty() ? QStringLiteral("pelmar") : program);
    // The menu entry's name: Wayland's app id, by which a dock finds the entry, its name and
    // icon for the window. On X11 the entry names the window's class (StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral(PELMAR_APP_ID));

    // QT_LOGGING_RULES="pelmar.*=true" says where the panel looked for the meter.
    pelmar::QtLogSink toStderr;
    pelmar::RulesLinkLog diagnostics(pelmar::QtLoggingRules(), toStderr);
    pelmar::LinuxDriveServices drives;
    drives.SetLinkLog(diagnostics);
    pelmar::AlsaSoundPlayer sound;
    pelmar::QtPanelWindow window;
    const QString tracePath = qEnvironmentVariable("PELMAR_TRACE_TITLE");
    if (!tracePath.isEmpty()) TraceTitleTo(tracePath, window);
    const auto answering = pelmar::BoxAnsweringFromEnvironment();
    // Signals that arrive while the connect sequence runs are handled once it is done.
    const pelmar::StopSignals stop([&window] { window.RequestExit(); });
    pelmar::CPelmarApp panel(window, window, drives, sound);
    panel.SetLinkLog(diagnostics);
    QtRecordFiles records(window, drives);
    std::unique_ptr<pelmar::DesktopNotifier> notifier;
    if (!answer.options.noNotify) {
        notifier = std::make_unique<pelmar::DesktopNotifier>(
            window, pelmar::RulesEnable(pelmar::QtLoggingRules(), "pelmar.notify"));
        panel.SetAlarmNotifier(*notifier);
    }
    return pelmar::RunWithOptions(panel, answer.options, records, &pelmar::Publishing::Make);
}
