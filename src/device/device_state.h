// The panel's picture of the attached meter: every value of its status record, and beside
// each changeable setting the value the operator wants and the value last echoed.
#pragma once

#include <string>

#include "device/modes.h"

namespace pelmar {

// The sound byte (status key "O", command "O%u") carries two settings.
constexpr int kSoundVoiceBits = 0x03;  // bits 0-1: the voice period index 0..3
constexpr int kSoundClicksBit = 0x80;  // bit 7: the click sound on

struct DeviceState {
    // Thresholds, one per mode (device values, keys A B C D p).
    double m_dAlphaThr = 0;   // A
    double m_dBetaThr = 0;    // B
    double m_dGammaThr = 0;   // C
    double m_dDoseThr = 0;    // D
    double m_dSearchThr = 0;  // p, counts per minute

    // Readings.
    double m_dCountRate = 0;   // c, counts per second
    double m_dDoseRate = 0;    // d, microsievert per hour
    double m_dDose = 0;        // b, microsievert
    double m_dAccumTime = 0;   // a, seconds
    double m_dAlphaFlux = 0;   // f, per minute per square centimetre
    double m_dBetaFlux = 0;    // e, per minute per square centimetre
    double m_dPercent = 0;     // g
    double m_dBackground = 0;  // s, counts per second

    // Conversion coefficients of the background display.
    double m_dAlphaCoef = 0;  // F
    double m_dBetaCoef = 0;   // G
    double m_dGammaCoef = 0;  // H
    double m_dCorrExp = 0;    // J
    double m_dCorrGain = 0;   // K
    double m_dCorrStart = 0;  // o

    // Identity.
    int m_nKind = 0;            // y
    int m_nSerial = 0;          // M
    int m_nMadeYear = 0;        // v, first of three
    int m_nMadeMonth = 0;       // v
    int m_nMadeDay = 0;         // v
    std::string m_strFirmware;  // Y, raw single-byte (Windows-1251) text from the meter

    // Clock.
    int m_nHour = 0;    // t, first of three
    int m_nMinute = 0;  // t
    int m_nSecond = 0;  // t, stored, never shown
    int m_nYear = 0;    // u, first of three, counted from 2000
    int m_nMonth = 0;   // u
    int m_nDay = 0;     // u

    // Status.
    int m_nStatusBits = 0;  // h, bit 0 is the alarm
    int m_nLogCount = 0;    // k
    int m_nPcLink = 0;      // l

    // Settings with a device, a shown and a wanted value.
    int m_nSound = 0;  // O: bit 7 clicks, bits 0-1 voice interval index
    int m_nSoundShown = 0;
    int m_nSoundWanted = 0;
    int m_nBacklight = 0;  // q
    int m_nBacklightShown = 0;
    int m_nBacklightWanted = 0;
    int m_nLogInterval = 0;  // R
    int m_nLogIntervalShown = 0;
    int m_nLogIntervalWanted = 0;
    int m_nMode = 0;  // S
    int m_nModeShown = 0;
    int m_nModeWanted = 0;

    // Wanted thresholds.
    double m_dAlphaThrWanted = 0;
    double m_dBetaThrWanted = 0;
    double m_dGammaThrWanted = 0;
    double m_dDoseThrWanted = 0;
    double m_dSearchThrWanted = 0;

    // Parsed and stored; nothing reads them.
    double m_dKeyE = 0;  // E
    int m_nKeyI = 0;     // I
    int m_nKeyL = 0;     // L
    int m_nKeyN = 0;     // N
    double m_dKeyi = 0;  // i
    double m_dKeyj = 0;  // j
    double m_dKeym = 0;  // m
    int m_nKeyn = 0;     // n

    // Seeds wanted values from the meter's first record, and shown values one off so
    // that the first echo fills every list and check box.
    void SeedDeviceState();
};

// The device and the wanted threshold of a mode; nullptr for a mode outside 0..4.
double* DeviceThreshold(DeviceState& state, int mode);
double* WantedThreshold(DeviceState& state, int mode);
const double* DeviceThreshold(const DeviceState& state, int mode);

// The meter reports its alarm in bit 0 of the status bits; no other bit means an alarm.
inline bool AlarmOn(const DeviceState& state) {
    return (state.m_nStatusBits & 1) != 0;
}

}  // namespace pelmar
