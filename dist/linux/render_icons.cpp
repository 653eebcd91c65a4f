// pelmar-icons OUTDIR: the application icon as the desktop's hicolor PNG files,
// OUTDIR/hicolor/NxN/apps/org.pelmar.pelmar.png, drawn at each size from the icon's own
// design; the 32 x 32 one is icon 128 itself.
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <vector>

#include "res/icon.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool Write(const QString& outDir, int size, const std::uint32_t* argb) {
    const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(outDir).arg(size);
    if (!QDir().mkpath(dir)) return false;
    const QImage image(reinterpret_cast<const uchar*>(argb), size, size, size * 4,
                       QImage::Format_ARGB32);
    return image.save(dir + QStringLiteral("/org.pelmar.pelmar.png"), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelmar-icons OUTDIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    for (int size : kSizes) {
        const pelmar::IconImage& original = pelmar::MainIcon();
        const std::vector<std::uint32_t> drawn = pelmar::DrawIcon(size);
        const bool ok = size == original.width ? Write(outDir, size, original.argb)
                                               : Write(outDir, size, drawn.data());
        if (!ok) {
            std::fprintf(stderr, "pelmar-icons: cannot write the %d px icon under %s\n", size,
                         argv[1]);
            return 1;
        }
    }
    return 0;
}
