// Everything that makes one simulated meter: identity, coefficients, radiation, start-up
// settings. The defaults are a kind-3 meter in a quiet room.
#pragma once

#include <cstdint>
#include <string>

#include "civil_time.h"

namespace metersim {

struct MeterConfig {
    // Identity.
    int kind = 3;
    int serial = 1234;
    std::string firmware = "2.05";
    int madeYear = 9;  // counted from 2000
    int madeMonth = 12;
    int madeDay = 22;

    // Conversion coefficients (F G H) and the gamma background correction (J K o).
    double alphaCoef = 0.1;  // flux per minute and cm² per count per minute
    double betaCoef = 0.5;
    double gammaCoef = 0.6;  // µSv/h per count per second: 0.2 cps gives 0.12 µSv/h
    double corrExp = 0.5;
    double corrGain = 0.2;
    double corrStart = 10.0;  // µSv/h

    // What the detector sees.
    double backgroundCps = 0.2;
    double sourceCps = 0;  // 0: no source
    double sourceAfterSeconds = 0;
    std::uint32_t seed = 1;

    // Settings at power-on.
    int mode = 1;
    int pcLink = 0;
    int sound = 129;  // clicks on, voice every 30 s
    int backlight = 0;
    int logInterval = 0;
    double alphaThr = 10;   // per minute per cm²
    double betaThr = 50;    // per minute per cm²
    double gammaThr = 0.3;  // µSv/h
    double doseThr = 1000;  // µSv
    double searchThr = 60;  // counts per minute

    // The meter's calendar clock at start; the program sets the PC's local time.
    CivilTime clockAtStart{24, 1, 1, 12, 0, 0};
};

}  // namespace metersim
