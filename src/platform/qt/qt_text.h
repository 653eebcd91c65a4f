// Texts cross the panel operations as UTF-8; Qt holds them as UTF-16.
#pragma once

#include <QString>

#include <string>

namespace pelmar {

inline QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace pelmar
