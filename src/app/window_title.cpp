// The window title from the meter's identity members.
#include "app/window_title.h"

#include <cstdint>

#include "app/windows1251.h"
#include "device/kind_table.h"
#include "device/number_text.h"

namespace pelmar {

namespace {

// printf's "%u" and "%02u" of an int: its bits read as unsigned 32-bit, so -1 shows as
// 4294967295 rather than with a sign.
std::string Unsigned(int value, int minDigits = 0) {
    return FormatUnsigned(static_cast<std::uint32_t>(value), minDigits);
}

}  // namespace

std::string BuildWindowTitle(const DeviceState& state) {
    std::string title;
    if (const KindRow* kind = KindRowOf(state.m_nKind)) title += kind->name;
    title += " Номер ";
    title += Unsigned(state.m_nSerial);
    title += " Изготовлен ";
    // The record carries the date year first; the title shows it day first.
    title += " " + Unsigned(state.m_nMadeDay, 2) + "/" + Unsigned(state.m_nMadeMonth, 2) + "/" +
             Unsigned(state.m_nMadeYear, 2) + " Версия ПО ";
    title += DecodeWindows1251(state.m_strFirmware);
    return title;
}

}  // namespace pelmar
