// The table of status-record members, written out independently of the parser's own.
#include "support/status_fields.h"

#include <charconv>

namespace pelmar {

namespace {

StatusField Real(const char* member, char key, double DeviceState::*p) {
    return {member, key, p, nullptr, nullptr};
}
StatusField Int(const char* member, char key, int DeviceState::*p) {
    return {member, key, nullptr, p, nullptr};
}

}  // namespace

const std::vector<StatusField>& StatusFields() {
    using S = DeviceState;
    static const std::vector<StatusField> fields = {
        Real("m_dAlphaThr", 'A', &S::m_dAlphaThr),
        Real("m_dBetaThr", 'B', &S::m_dBetaThr),
        Real("m_dGammaThr", 'C', &S::m_dGammaThr),
        Real("m_dDoseThr", 'D', &S::m_dDoseThr),
        Real("m_dKeyE", 'E', &S::m_dKeyE),
        Real("m_dAlphaCoef", 'F', &S::m_dAlphaCoef),
        Real("m_dBetaCoef", 'G', &S::m_dBetaCoef),
        Real("m_dGammaCoef", 'H', &S::m_dGammaCoef),
        Int("m_nKeyI", 'I', &S::m_nKeyI),
        Real("m_dCorrExp", 'J', &S::m_dCorrExp),
        Real("m_dCorrGain", 'K', &S::m_dCorrGain),
        Int("m_nKeyL", 'L', &S::m_nKeyL),
        Int("m_nSerial", 'M', &S::m_nSerial),
        Int("m_nKeyN", 'N', &S::m_nKeyN),
        Int("m_nSound", 'O', &S::m_nSound),
        Int("m_nLogInterval", 'R', &S::m_nLogInterval),
        Int("m_nMode", 'S', &S::m_nMode),
        {"m_strFirmware", 'Y', nullptr, nullptr, &S::m_strFirmware},
        Real("m_dAccumTime", 'a', &S::m_dAccumTime),
        Real("m_dDose", 'b', &S::m_dDose),
        Real("m_dCountRate", 'c', &S::m_dCountRate),
        Real("m_dDoseRate", 'd', &S::m_dDoseRate),
        Real("m_dBetaFlux", 'e', &S::m_dBetaFlux),
        Real("m_dAlphaFlux", 'f', &S::m_dAlphaFlux),
        Real("m_dPercent", 'g', &S::m_dPercent),
        Int("m_nStatusBits", 'h', &S::m_nStatusBits),
        Real("m_dKeyi", 'i', &S::m_dKeyi),
        Real("m_dKeyj", 'j', &S::m_dKeyj),
        Int("m_nLogCount", 'k', &S::m_nLogCount),
        Int("m_nPcLink", 'l', &S::m_nPcLink),
        Real("m_dKeym", 'm', &S::m_dKeym),
        Int("m_nKeyn", 'n', &S::m_nKeyn),
        Real("m_dCorrStart", 'o', &S::m_dCorrStart),
        Real("m_dSearchThr", 'p', &S::m_dSearchThr),
        Int("m_nBacklight", 'q', &S::m_nBacklight),
        Real("m_dBackground", 's', &S::m_dBackground),
        Int("m_nHour", 't', &S::m_nHour),
        Int("m_nMinute", 't', &S::m_nMinute),
        Int("m_nSecond", 't', &S::m_nSecond),
        Int("m_nYear", 'u', &S::m_nYear),
        Int("m_nMonth", 'u', &S::m_nMonth),
        Int("m_nDay", 'u', &S::m_nDay),
        Int("m_nMadeYear", 'v', &S::m_nMadeYear),
        Int("m_nMadeMonth", 'v', &S::m_nMadeMonth),
        Int("m_nMadeDay", 'v', &S::m_nMadeDay),
        Int("m_nKind", 'y', &S::m_nKind),
    };
    return fields;
}

std::string FieldText(const DeviceState& state, const StatusField& field) {
    if (field.text) return state.*field.text;
    char buffer[64];
    const auto result = field.real
                            ? std::to_chars(buffer, buffer + sizeof buffer, state.*field.real)
                            : std::to_chars(buffer, buffer + sizeof buffer, state.*field.integer);
    return std::string(buffer, result.ptr);
}

std::map<std::string, std::string> StatusValues(const DeviceState& state) {
    std::map<std::string, std::string> values;
    for (const StatusField& field : StatusFields()) values[field.member] = FieldText(state, field);
    return values;
}

void FillWithMarkers(DeviceState& state) {
    int n = 0;
    for (const StatusField& field : StatusFields()) {
        ++n;
        if (field.real) state.*field.real = n + 0.25;
        if (field.integer) state.*field.integer = -1000 - n;
        if (field.text) state.*field.text = "unset";
    }
}

}  // namespace pelmar
