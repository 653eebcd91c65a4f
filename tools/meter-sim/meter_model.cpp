// The meter's behaviour: its command vocabulary, its readings and its status record.
#include "meter_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "number_codec.h"
#include "status_record.h"

namespace metersim {

namespace {

// Turns command letters into changes of settings and registers, and elapsed clock time into
// pulses, dose and log records. HandleBlock and RenderStatus both call Advance first, so that the
// state has caught up with the clock before a command changes it or a record shows it. Apply finds
// the letter's handler, and an empty string from a handler means success. Measure and ClockNow
// then derive the readings and the calendar time from m_window, m_dose and m_now without changing
// them.
struct IntegerSetting {
    char letter;
    int MeterSettings::*member;
    std::uint32_t max;
    const char* name;
};

// The limits guard later uses: a log interval of 0 to 4 indexes the five entries of
// kLogIntervalSeconds, and a mode of 0 to 4 has its own case in Measure. Raising either limit
// means extending those places too.
constexpr IntegerSetting kIntegerSettings[] = {
    {'S', &MeterSettings::mode, 4, "mode"},
    {'O', &MeterSettings::sound, 255, "sound byte"},
    {'U', &MeterSettings::backlight, 255, "backlight"},
    {'R', &MeterSettings::logInterval, 4, "log interval"},
    {'l', &MeterSettings::pcLink, 255, "PC link"},
};

// The thresholds take what the panel's clamp allows, in the unit of the mode's reading
// (counts per minute for the search threshold).
struct ThresholdSetting {
    char letter;
    double MeterSettings::*member;
    double max;
};

constexpr ThresholdSetting kThresholds[] = {
    {'A', &MeterSettings::alphaThr, 29999.9},  {'B', &MeterSettings::betaThr, 29999.9},
    {'C', &MeterSettings::gammaThr, 399999.9}, {'D', &MeterSettings::doseThr, 999999.9},
    {'T', &MeterSettings::searchThr, 29999.9},
};

// Letters that must come without an argument. Act changes state for d, e and V and accepts the
// others without effect.
constexpr char kBareCommands[] = "deV2Za";

// Seconds between automatic log records for each interval index.
constexpr double kLogIntervalSeconds[] = {0, 60, 300, 1800, 3600};

constexpr double kMaxBackground = 1e6;
// Registers saturate instead of growing without bound, which keeps the record in its block.
constexpr double kMaxDose = 1e12;
// Bounds the percentage when a tiny threshold would make the quotient huge.
constexpr double kMaxPercent = 1e7;

std::string Describe(std::uint32_t max, const char* name) {
    return std::string(name) + " must be a whole number from 0 to " + std::to_string(max);
}

}  // namespace

MeterModel::MeterModel(const MeterConfig& config, const MonotonicClock& clock)
    : m_config(config),
      m_clock(clock),
      m_field(config.backgroundCps, config.sourceCps, config.sourceAfterSeconds),
      m_random(config.seed) {
    m_settings.mode = config.mode;
    m_settings.pcLink = config.pcLink;
    m_settings.sound = config.sound;
    m_settings.backlight = config.backlight;
    m_settings.logInterval = config.logInterval;
    m_settings.alphaThr = config.alphaThr;
    m_settings.betaThr = config.betaThr;
    m_settings.gammaThr = config.gammaThr;
    m_settings.doseThr = config.doseThr;
    m_settings.searchThr = config.searchThr;

    // The time is fixed before the clock base and the log timer, which both count from it.
    // Simulation starts at this whole second, so time already on the clock adds no dose.
    m_now = m_clock.Seconds();
    m_simulatedSeconds = static_cast<std::int64_t>(std::floor(m_now));
    // A meter that has been on for a while: its window already holds a minute of background.
    for (std::size_t i = 0; i < CountWindow::kMaxSeconds; ++i) {
        // A Poisson distribution needs a mean above zero, so 1.0 fills in when there is no
        // background; it is then never drawn from. These pulses go into the window alone, not into
        // the dose.
        std::poisson_distribution<unsigned long> pulses(
            config.backgroundCps > 0 ? config.backgroundCps : 1.0);
        m_window.Push(config.backgroundCps > 0 ? pulses(m_random) : 0);
    }
    m_clockBase = SecondsSince2000(config.clockAtStart);
    m_clockSetAt = m_now;
    RestartLogTimer();
}

CommandOutcome MeterModel::HandleBlock(const unsigned char* block, std::size_t size) {
    // Catching up first settles the elapsed time under the old settings: log records already due
    // are counted at the old interval before an R command changes it.
    Advance();
    const CommandText command = ExtractCommand(block, size);
    if (!command.wellFormed) return {Verdict::Malformed, command.text, command.problem};
    return Apply(command.text);
}

CommandOutcome MeterModel::Apply(std::string_view command) {
    // The outcome carries this printable form, while the handlers parse the raw bytes.
    const std::string shown =
        Printable(reinterpret_cast<const unsigned char*>(command.data()), command.size());
    if (command.empty()) return {Verdict::Unknown, shown, "empty command"};

    const char letter = command.front();
    const std::string_view argument = command.substr(1);
    std::string problem;
    const auto isInteger = [letter](const IntegerSetting& s) { return s.letter == letter; };
    const auto isThreshold = [letter](const ThresholdSetting& s) { return s.letter == letter; };
    if (std::any_of(std::begin(kIntegerSettings), std::end(kIntegerSettings), isInteger)) {
        problem = SetInteger(letter, argument);
    } else if (std::any_of(std::begin(kThresholds), std::end(kThresholds), isThreshold)) {
        problem = SetThreshold(letter, argument);
    } else if (letter == 'P') {
        problem = SetBackground(argument);
    } else if (letter == 'u') {
        problem = SetClockFields(argument, kDateFields,
                                 "date must be YY,MM,DD of a real day, year 00 to 99");
    } else if (letter == 't') {
        problem = SetClockFields(argument, kTimeFields, "time must be HH,MM,SS within a day");
    } else if (std::strchr(kBareCommands, letter) != nullptr && letter != '\0') {
        // strchr also matches the terminating zero of the list, which is why a zero letter is
        // excluded in the condition.
        problem = argument.empty() ? Act(letter) : "takes no argument";
    } else {
        return {Verdict::Unknown, shown, "unknown command"};
    }
    if (!problem.empty()) return {Verdict::Rejected, shown, problem};
    return {Verdict::Done, shown, ""};
}

// Finds the letter's row and writes through its member pointer. The value is parsed and checked
// before the store, so a rejected argument leaves the setting as it was.
std::string MeterModel::SetInteger(char letter, std::string_view argument) {
    for (const IntegerSetting& setting : kIntegerSettings) {
        if (setting.letter != letter) continue;
        const auto value = ParseUnsigned(argument, setting.max);
        if (!value) return Describe(setting.max, setting.name);
        m_settings.*setting.member = static_cast<int>(*value);
        // Without a restart, the due time computed from the old interval would still decide when
        // the next record comes.
        if (letter == 'R') RestartLogTimer();
    }
    return {};
}

std::string MeterModel::SetThreshold(char letter, std::string_view argument) {
    for (const ThresholdSetting& threshold : kThresholds) {
        if (threshold.letter != letter) continue;
        const auto value = ParseReal(argument, 0, threshold.max);
        if (!value) return "threshold must be a number from 0 to " + FormatReal(threshold.max, 1);
        m_settings.*threshold.member = *value;
    }
    return {};
}

std::string MeterModel::SetBackground(std::string_view argument) {
    const auto value = ParseReal(argument, 0, kMaxBackground);
    if (!value) return "background must be a count rate from 0 to " + FormatReal(kMaxBackground, 1);
    // Taken off in Measure only, so pulses and dose already gathered are not altered.
    m_settings.background = *value;
    return {};
}

// Starts from the running clock and replaces the fields given, so that setting the date need not
// disturb the time of day, nor the reverse.
std::string MeterModel::SetClockFields(std::string_view argument, const CivilFields& fields,
                                       const char* problem) {
    const auto time = WithFields(ClockNow(), argument, ',', fields);
    if (!time) return problem;
    m_clockBase = SecondsSince2000(*time);
    // Base and set time must change together, since ClockNow adds the seconds between m_clockSetAt
    // and m_now to the base.
    m_clockSetAt = m_now;
    return {};
}

std::string MeterModel::Act(char letter) {
    switch (letter) {
        case 'd':
            // Dose and accumulation time are cleared as a pair, so that the time goes on
            // describing the dose beside it.
            m_dose = 0;
            m_accumTime = 0;
            break;
        case 'e':
            m_logCount = 0;
            // The first automatic record after clearing comes a full interval later.
            RestartLogTimer();
            break;
        case 'V':
            // A manual record is refused at capacity, which keeps the free room computed in
            // Advance from going negative.
            if (m_logCount >= kLogCapacity) return "log is full";
            ++m_logCount;
            break;
        default:  // the poll and the two closing commands change nothing on the meter
            break;
    }
    return {};
}

// Brings pulses, dose and automatic log records up to the present. A second call at the same clock
// time changes nothing, so callers may call it freely.
void MeterModel::Advance() {
    m_now = std::max(m_now, m_clock.Seconds());
    const auto target = static_cast<std::int64_t>(std::floor(m_now));
    // A long gap (a suspended PC) only needs its mean for the dose; the window only needs
    // its last minute of pulses, so the work per call stays bounded.
    const auto window = static_cast<std::int64_t>(CountWindow::kMaxSeconds);
    // With a 60 second window, a jump from second 100 to 1000 folds 840 seconds into the dose as a
    // mean, then draws pulses for seconds 941 to 1000. The window is thus refilled completely.
    if (target - m_simulatedSeconds > window) {
        const std::int64_t skipTo = target - window;
        const double counts = m_field.ExpectedCounts(static_cast<double>(m_simulatedSeconds),
                                                     static_cast<double>(skipTo));
        // Capped here as well as in SimulateSecond, because this path adds dose without going
        // through it.
        m_dose = std::min(kMaxDose, m_dose + counts * m_config.gammaCoef / 3600);
        m_accumTime += static_cast<double>(skipTo - m_simulatedSeconds);
        m_simulatedSeconds = skipTo;
    }
    while (m_simulatedSeconds < target) SimulateSecond(++m_simulatedSeconds);

    // Index 0 gives an interval of zero, which turns automatic logging off and must not reach the
    // division below.
    const double interval = kLogIntervalSeconds[m_settings.logInterval];
    if (interval > 0 && m_now >= m_logDue) {
        // Counts every record missed since the last call. With an interval of 60, a due time of 60
        // and the time at 200, floor(140 / 60) + 1 gives 3 records, for 60, 120 and 180, and the
        // next is due at 240.
        const double due = std::floor((m_now - m_logDue) / interval) + 1;
        const double room = kLogCapacity - m_logCount;
        // Taking the smaller value before the cast also keeps a huge number of due records within
        // int. The due time moves on even when the log is full.
        m_logCount += static_cast<int>(std::min(due, room));
        m_logDue += due * interval;
    }
}

// Draws the pulses of the one second that ends at the given number. Seconds must come in order and
// once each, since every call pushes a window entry and adds to the dose.
void MeterModel::SimulateSecond(std::int64_t second) {
    const double mean =
        m_field.ExpectedCounts(static_cast<double>(second - 1), static_cast<double>(second));
    unsigned long pulses = 0;
    if (mean > 0) pulses = std::poisson_distribution<unsigned long>(mean)(m_random);
    m_window.Push(pulses);
    // Each pulse is H/3600 µSv: H converts counts per second into µSv per hour.
    m_dose = std::min(kMaxDose, m_dose + static_cast<double>(pulses) * m_config.gammaCoef / 3600);
    m_accumTime += 1;
}

void MeterModel::RestartLogTimer() {
    // With logging off this equals m_now, which does no harm because Advance tests the interval
    // first.
    m_logDue = m_now + kLogIntervalSeconds[m_settings.logInterval];
}

CivilTime MeterModel::ClockNow() const {
    // Whole seconds count from the moment of setting: a clock set at 100.7 shows its next second
    // at 101.7, not at 101.
    const auto elapsed = static_cast<std::int64_t>(std::floor(m_now - m_clockSetAt));
    return CivilFromSeconds(m_clockBase + elapsed);
}

MeterModel::Readings MeterModel::Measure() const {
    Readings r;
    r.countRate = m_window.Rate();
    // The set background is taken off the rate readings; the dose stays the whole dose.
    const double net = std::max(0.0, r.countRate - m_settings.background);
    r.doseRate = net * m_config.gammaCoef;
    // The factor 60 makes counts per minute of the net rate before the coefficient applies.
    r.alphaFlux = net * 60 * m_config.alphaCoef;
    r.betaFlux = net * 60 * m_config.betaCoef;

    double reading = 0;
    double threshold = 0;
    switch (m_settings.mode) {
        case 0:
            // The search reading uses the full rate, so a set background does not lower it, unlike
            // the dose rate and flux modes.
            reading = r.countRate * 60;
            threshold = m_settings.searchThr;
            break;
        case 1:
            reading = r.doseRate;
            threshold = m_settings.gammaThr;
            break;
        case 2:
            reading = m_dose;
            threshold = m_settings.doseThr;
            break;
        case 3:
            reading = r.alphaFlux;
            threshold = m_settings.alphaThr;
            break;
        case 4:
            reading = r.betaFlux;
            threshold = m_settings.betaThr;
            break;
        default:
            return r;
    }
    // A reading of 30 against a threshold of 120 gives 25 percent. A zero threshold gives 100
    // instead of a division by zero, and a reading of zero then also sets the status bit.
    r.percent = threshold > 0 ? std::min(kMaxPercent, reading * 100 / threshold) : 100;
    if (reading >= threshold) r.statusBits |= 1;
    return r;
}

void MeterModel::RenderStatus(unsigned char (&block)[kBlockSize]) {
    // Must precede Measure and ClockNow, which only read the state it updates.
    Advance();
    const Readings r = Measure();
    const CivilTime clock = ClockNow();
    // Keys in the meter's own order; E I L N i j m n are registers the panel keeps unread.
    RecordWriter w;
    w.Real('A', m_settings.alphaThr, 6);
    w.Real('B', m_settings.betaThr, 6);
    w.Real('C', m_settings.gammaThr, 6);
    w.Real('D', m_settings.doseThr, 6);
    w.Real('E', 1.0, 1);
    w.Real('F', m_config.alphaCoef, 6);
    w.Real('G', m_config.betaCoef, 6);
    w.Real('H', m_config.gammaCoef, 6);
    w.Integer('I', 0);
    w.Real('J', m_config.corrExp, 6);
    w.Real('K', m_config.corrGain, 6);
    w.Integer('L', 0);
    w.Integer('M', m_config.serial);
    w.Integer('N', 0);
    w.Integer('O', m_settings.sound);
    w.Integer('R', m_settings.logInterval);
    w.Integer('S', m_settings.mode);
    w.Text('Y', m_config.firmware);
    w.Real('a', m_accumTime, 0);
    w.Real('b', m_dose, 6);
    // This is the rate before background is taken off, whereas d, e and f are net values.
    w.Real('c', r.countRate, 3);
    w.Real('d', r.doseRate, 3);
    w.Real('e', r.betaFlux, 2);
    w.Real('f', r.alphaFlux, 2);
    w.Real('g', r.percent, 1);
    w.Integer('h', r.statusBits);
    w.Real('i', 0, 1);
    w.Real('j', 0, 1);
    w.Integer('k', m_logCount);
    w.Integer('l', m_settings.pcLink);
    w.Real('m', 0, 1);
    w.Integer('n', 0);
    w.Real('o', m_config.corrStart, 6);
    w.Real('p', m_settings.searchThr, 6);
    w.Integer('q', m_settings.backlight);
    w.Real('s', m_settings.background, 6);
    w.Triple('t', clock.hour, clock.minute, clock.second);
    // The meter keeps a two-digit year; past 2099 it wraps as its own display would.
    w.Triple('u', clock.year % 100, clock.month, clock.day);
    w.Triple('v', m_config.madeYear, m_config.madeMonth, m_config.madeDay);
    w.Integer('y', m_config.kind);
    w.Finish(block);
}

}  // namespace metersim
