// The locale with a decimal comma that the number tests run under: Russian, by the name each
// system's C runtime knows it. Missing, it fails the test: a skip would hide that the
// comma case was never run.
#pragma once

#include <clocale>

namespace pelmar {

#ifdef _WIN32
inline constexpr const char* kDecimalCommaLocale = "Russian_Russia.1251";
#else
inline constexpr const char* kDecimalCommaLocale = "ru_RU.UTF-8";
#endif

// Switches the process to that locale for a scope and back to "C" after it.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() : m_active(std::setlocale(LC_ALL, kDecimalCommaLocale) != nullptr) {}
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, "C"); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool Active() const { return m_active; }

private:
    bool m_active;
};

// What to say when it is missing.
inline constexpr const char* kDecimalCommaLocaleMissing =
    "the decimal-comma locale is not installed (scripts/install-deps generates it)";

}  // namespace pelmar
