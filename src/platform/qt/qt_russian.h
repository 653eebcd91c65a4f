// Qt's own texts, the message boxes' "Да", "Нет" and "OK" above all, in Russian like the
// rest of the panel, whatever the user's locale.
#pragma once

#include <QTranslator>

namespace pelmar {

// Installs Qt's Russian translation into the running application for as long as it lives.
// Without the translation file installed Qt's texts stay English.
class QtRussian {
public:
    QtRussian();
    bool Loaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

}  // namespace pelmar
