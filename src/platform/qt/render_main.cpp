// pelmar-render STATUSFILE OUT.png [--mode N]: the panel filled from a meter's status block
// and saved as a picture, on the offscreen platform, with no meter attached.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstring>
#include <string>

#include "device/number_text.h"
#include "link/drive_channel.h"
#include "panel/cpelmar_dlg.h"
#include "panel/sound_player.h"
#include "platform/qt/qt_panel_window.h"
#include "res/icon.h"

namespace {

// No drive at any letter: the connect sequence sets the fonts and the bar, finds nothing and
// leaves the link down, so the refresh below shows the state without polling.
class NoDrives : public pelmar::DriveServices {
public:
    pelmar::DriveKind KindOfDrive(const char*) override { return pelmar::DriveKind::NoRoot; }
    FileHandle OpenForRead(const char*) override { return kNoFile; }
    FileHandle OpenForWrite(const char*, pelmar::CreateMode) override { return kNoFile; }
    bool QuerySize(FileHandle) override { return false; }
    long ReadBlock(FileHandle, void*, std::size_t) override { return -1; }
    long WriteBlock(FileHandle, const void*, std::size_t) override { return -1; }
    void Close(FileHandle) override {}
};

class NoSound : public pelmar::SoundPlayer {
public:
    void PlayWave(const unsigned char*, std::size_t) override {}
};

int Usage() {
    std::fprintf(stderr, "usage: pelmar-render STATUSFILE OUT.png [--mode N]\n");
    return 2;
}

bool IsWholeNumber(const char* text) {
    const char* p = text;
    if (*p == '-' || *p == '+') ++p;
    if (*p == '\0' || std::strlen(p) > 9) return false;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 3 && argc != 5) return Usage();
    bool haveMode = false;
    int mode = 0;
    if (argc == 5) {
        if (std::strcmp(argv[3], "--mode") != 0 || !IsWholeNumber(argv[4])) return Usage();
        haveMode = true;
        mode = pelmar::ReadInt(argv[4]);
    }

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelmar"));

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pelmar-render: cannot read %s\n", argv[1]);
        return 1;
    }
    // A shorter file is a block whose rest is zero bytes, as a meter's data file reads.
    unsigned char block[pelmar::kBlockSize] = {};
    const qint64 got = file.read(reinterpret_cast<char*>(block), sizeof block);
    if (got < 0) {
        std::fprintf(stderr, "pelmar-render: cannot read %s\n", argv[1]);
        return 1;
    }

    NoDrives drives;
    NoSound sound;
    pelmar::QtPanelWindow window;
    pelmar::CPelmarDlg dialog(window, drives, sound);
    window.Bind(dialog);
    window.SetIcon(pelmar::MainIcon(), true);
    dialog.ConnectDevice();

    pelmar::ParseStatusBlock(block, dialog);
    if (haveMode) dialog.m_nMode = mode;
    // The link is down, so the refresh inside shows this record without polling.
    dialog.ShowConnectedMeter();

    window.show();
    const QImage picture = window.grab().toImage();
    if (!picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "pelmar-render: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
