// The chart picture's save dialog on Qt.
#include "platform/qt/picture_file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace pelmar {

QString ChoosePictureFile(QWidget* parent, const QString& title, const QString& fileName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can name a documents folder that was never created, so a non-empty answer is also checked
    // on disk.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    // Folder and name are joined into one path, so the dialog opens there with the name filled in.
    return QFileDialog::getSaveFileName(parent, title, QDir(folder).filePath(fileName),
                                        QStringLiteral("PNG (*.png)"));
}

}  // namespace pelmar
