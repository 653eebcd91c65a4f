// Qt's Russian translation from where Qt keeps its translations (on Debian, the
// qt6-translations-l10n package).
#include "platform/qt/qt_russian.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace pelmar {

QtRussian::QtRussian() {
    // Named outright rather than by the user's locale: the panel speaks Russian to everyone.
    m_loaded = m_translator.load(QStringLiteral("qtbase_ru"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_loaded) QCoreApplication::installTranslator(&m_translator);
}

}  // namespace pelmar
