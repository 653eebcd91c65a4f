// The simulated meter: takes command blocks, keeps its settings, counts pulses, runs its clock
// and log, and writes its status record. Plain C++; time comes from an injected clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "command_block.h"
#include "meter_config.h"
#include "radiation.h"

namespace metersim {

// Seconds since the meter was switched on; never goes back.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual double Seconds() const = 0;
};

enum class Verdict {
    Done,       // a known command, acted on
    Rejected,   // a known command with an argument the meter does not take
    Unknown,    // well-formed block, unknown command
    Malformed,  // not a command block at all
};

struct CommandOutcome {
    Verdict verdict = Verdict::Malformed;
    std::string text;  // the command as received, printable
    std::string note;  // why it was not acted on
};

// What the operator and the panel can set on the meter.
struct MeterSettings {
    int mode = 0;
    int pcLink = 0;
    int sound = 0;
    int backlight = 0;
    int logInterval = 0;
    double alphaThr = 0;
    double betaThr = 0;
    double gammaThr = 0;
    double doseThr = 0;
    double searchThr = 0;
    double background = 0;  // counts per second, subtracted from the rate readings
};

class MeterModel {
public:
    static constexpr int kLogCapacity = 4000;

    MeterModel(const MeterConfig& config, const MonotonicClock& clock);

    // One block written to the command file (its first kBlockSize bytes count).
    CommandOutcome HandleBlock(const unsigned char* block, std::size_t size);

    // The status record as of now, zero-padded to the block size.
    void RenderStatus(unsigned char (&block)[kBlockSize]);

private:
    struct Readings {
        double countRate = 0;
        double doseRate = 0;
        double alphaFlux = 0;
        double betaFlux = 0;
        double percent = 0;
        int statusBits = 0;
    };

    CommandOutcome Apply(std::string_view command);
    std::string SetInteger(char letter, std::string_view argument);
    std::string SetThreshold(char letter, std::string_view argument);
    std::string SetBackground(std::string_view argument);
    std::string SetClockFields(std::string_view argument, const CivilFields& fields,
                               const char* problem);
    std::string Act(char letter);

    void Advance();
    void SimulateSecond(std::int64_t second);
    void RestartLogTimer();
    CivilTime ClockNow() const;
    Readings Measure() const;

    MeterConfig m_config;
    const MonotonicClock& m_clock;
    RadiationField m_field;
    CountWindow m_window;
    std::mt19937 m_random;

    MeterSettings m_settings;
    double m_now = 0;
    std::int64_t m_simulatedSeconds = 0;
    double m_dose = 0;
    double m_accumTime = 0;
    int m_logCount = 0;
    double m_logDue = 0;
    std::int64_t m_clockBase = 0;  // meter clock, seconds since 2000, at m_clockSetAt
    double m_clockSetAt = 0;
};

}  // namespace metersim
