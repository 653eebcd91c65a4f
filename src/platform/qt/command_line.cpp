// --help and --version print and end the program; every other argument is refused, so a
// mistyped option is not silently ignored by a panel that has none.
#include "platform/qt/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace pelmar {

namespace {

const char* const kDescription =
    "The control panel for a portable dosimeter-radiometer. It finds the meter, plugged in\n"
    "as a removable disk, by itself, polls it once a second and stores nothing on the PC.\n"
    "\n"
    "Environment:\n"
    "  PELMAR_DRIVE_D=FOLDER   makes FOLDER the removable drive D: (likewise E to Z)\n"
    "  QT_LOGGING_RULES=\"pelmar.*=true\"\n"
    "                          says on stderr where it looked for the meter, why each\n"
    "                          drive was passed over and why a transfer failed";

void Print(std::FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
}

int Refuse(const QString& problem) {
    Print(stderr,
          QStringLiteral("pelmar: %1\nTry 'pelmar --help' for more information.\n").arg(problem));
    return kExitUsage;
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty()) args << QStringLiteral("pelmar");

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    // "-platform" and the like are one unknown option each, not a row of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this text and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);

    if (!parser.parse(args)) return Refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty()) {
        return Refuse(QStringLiteral("the panel takes no arguments, but was given '%1'.")
                          .arg(parser.positionalArguments().join(QStringLiteral("' '"))));
    }
    if (parser.isSet(help)) {
        // The usage line names the program as it was started, which takes an application.
        QCoreApplication app(argc, argv);
        Print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("pelmar %s\n", PELMAR_VERSION);
        return 0;
    }
    return std::nullopt;
}

}  // namespace pelmar
