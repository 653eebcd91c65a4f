// The status-record members by name, and their values as text.
#include "support/status_fields.h"

#include <charconv>

namespace pelmar {

namespace {

// Each row in the table has exactly one non-null member pointer, and that pointer tells FieldText
// and FillWithMarkers the member's type. Real fills the first slot and Int the second; the text
// member's row is written out in the table.
StatusField Real(const char* member, double DeviceState::*p) {
    return {member, p, nullptr, nullptr};
}
StatusField Int(const char* member, int DeviceState::*p) {
    return {member, nullptr, p, nullptr};
}

}  // namespace

const std::vector<StatusField>& StatusFields() {
    using S = DeviceState;
    // Built once, at the first call, and kept until the program ends, so callers may hold the
    // reference. The order of rows matters to FillWithMarkers, which numbers them by position: a
    // row put in the middle changes the markers of those after it.
    static const std::vector<StatusField> fields = {
        Real("m_dAlphaThr", &S::m_dAlphaThr),
        Real("m_dBetaThr", &S::m_dBetaThr),
        Real("m_dGammaThr", &S::m_dGammaThr),
        Real("m_dDoseThr", &S::m_dDoseThr),
        Real("m_dKeyE", &S::m_dKeyE),
        Real("m_dAlphaCoef", &S::m_dAlphaCoef),
        Real("m_dBetaCoef", &S::m_dBetaCoef),
        Real("m_dGammaCoef", &S::m_dGammaCoef),
        Int("m_nKeyI", &S::m_nKeyI),
        Real("m_dCorrExp", &S::m_dCorrExp),
        Real("m_dCorrGain", &S::m_dCorrGain),
        Int("m_nKeyL", &S::m_nKeyL),
        Int("m_nSerial", &S::m_nSerial),
        Int("m_nKeyN", &S::m_nKeyN),
        Int("m_nSound", &S::m_nSound),
        Int("m_nLogInterval", &S::m_nLogInterval),
        Int("m_nMode", &S::m_nMode),
        {"m_strFirmware", nullptr, nullptr, &S::m_strFirmware},
        Real("m_dAccumTime", &S::m_dAccumTime),
        Real("m_dDose", &S::m_dDose),
        Real("m_dCountRate", &S::m_dCountRate),
        Real("m_dDoseRate", &S::m_dDoseRate),
        Real("m_dBetaFlux", &S::m_dBetaFlux),
        Real("m_dAlphaFlux", &S::m_dAlphaFlux),
        Real("m_dPercent", &S::m_dPercent),
        Int("m_nStatusBits", &S::m_nStatusBits),
        Real("m_dKeyi", &S::m_dKeyi),
        Real("m_dKeyj", &S::m_dKeyj),
        Int("m_nLogCount", &S::m_nLogCount),
        Int("m_nPcLink", &S::m_nPcLink),
        Real("m_dKeym", &S::m_dKeym),
        Int("m_nKeyn", &S::m_nKeyn),
        Real("m_dCorrStart", &S::m_dCorrStart),
        Real("m_dSearchThr", &S::m_dSearchThr),
        Int("m_nBacklight", &S::m_nBacklight),
        Real("m_dBackground", &S::m_dBackground),
        Int("m_nHour", &S::m_nHour),
        Int("m_nMinute", &S::m_nMinute),
        Int("m_nSecond", &S::m_nSecond),
        Int("m_nYear", &S::m_nYear),
        Int("m_nMonth", &S::m_nMonth),
        Int("m_nDay", &S::m_nDay),
        Int("m_nMadeYear", &S::m_nMadeYear),
        Int("m_nMadeMonth", &S::m_nMadeMonth),
        Int("m_nMadeDay", &S::m_nMadeDay),
        Int("m_nKind", &S::m_nKind),
    };
    return fields;
}

// Tries the text pointer, then the real one, and takes the integer one without a test, so a row
// with all three null would read through a null member pointer.
std::string FieldText(const DeviceState& state, const StatusField& field) {
    if (field.text) return state.*field.text;
    char buffer[64];
    // Without a format argument to_chars writes the shortest form that reads back to the same
    // value. 64 bytes are ample: a double needs at most 24 characters, an int 11. No terminating
    // zero is written, hence the string built up to result.ptr.
    const auto result = field.real
                            ? std::to_chars(buffer, buffer + sizeof buffer, state.*field.real)
                            : std::to_chars(buffer, buffer + sizeof buffer, state.*field.integer);
    return std::string(buffer, result.ptr);
}

std::map<std::string, std::string> StatusValues(const DeviceState& state) {
    std::map<std::string, std::string> values;
    // Keyed by name, so two rows with the same name would leave the later one's text.
    for (const StatusField& field : StatusFields()) values[field.member] = FieldText(state, field);
    return values;
}

void FillWithMarkers(DeviceState& state) {
    int n = 0;
    for (const StatusField& field : StatusFields()) {
        ++n;
        // n starts at 1 and counts rows of each type: m_dAlphaThr, the first, gets 1.25 and
        // m_nKeyI, the ninth, gets -1009. A quarter is exact in binary, so the text stays short.
        if (field.real) state.*field.real = n + 0.25;
        if (field.integer) state.*field.integer = -1000 - n;
        if (field.text) state.*field.text = "unset";
    }
}

}  // namespace pelmar
