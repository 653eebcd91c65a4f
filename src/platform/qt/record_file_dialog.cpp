// The record's save dialog on Qt.
#include "platform/qt/record_file_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>

namespace pelmar {

std::string ChooseRecordFile(QWidget* parent, const std::string& fileName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The empty test has to come first: QDir of an empty path means the current directory, which
    // would pass exists().
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const QString chosen = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Записывать в файл"),
        QDir(folder).filePath(QString::fromStdString(fileName)),
        QStringLiteral("CSV (*.csv);;Все файлы (*)"), nullptr, QFileDialog::DontConfirmOverwrite);
    // encodeName follows the file system's encoding, where QString's own toStdString would give
    // UTF-8 whatever the locale.
    return chosen.isEmpty() ? std::string() : QFile::encodeName(chosen).toStdString();
}

}  // namespace pelmar
