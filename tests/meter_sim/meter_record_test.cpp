// The meter's status record read back with the panel's own parser: every key present, each
// command changing exactly its keys, and readings, alarm, dose, log and clock behaving like a
// meter's as the test moves time on.
#include <clocale>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/device_state.h"
#include "device/number_text.h"
#include "link/drive_channel.h"
#include "manual_clock.h"
#include "meter_model.h"
#include "sim_options.h"
#include "support/command_block_bytes.h"
#include "support/decimal_comma_locale.h"
#include "support/status_fields.h"

namespace metersim {
namespace {

using pelmar::DeviceState;

// Runs the simulated meter in-process against a hand-moved clock and reads its status record back
// through the panel's own parser. A command goes in through Send or SendRaw, the model renders a
// block, and the test looks at the raw bytes or at the parsed DeviceState. Nothing passes in the
// model until a test advances the clock, so two reads at one instant can be compared exactly, and
// a difference comes from the command sent between them. The tests on noise allow a few standard
// deviations around the expected mean instead of one fixed number.
class Meter {
public:
    explicit Meter(const MeterConfig& config = MeterConfig{}) : m_model(config, clock) {}

    CommandOutcome Send(const std::string& text) {
        const std::string block = pelmar::CommandBlockBytes(text);
        return m_model.HandleBlock(reinterpret_cast<const unsigned char*>(block.data()),
                                   block.size());
    }

    // Skips the panel's block composer, so a test can hand over bytes that a well-formed command
    // would not contain.
    CommandOutcome SendRaw(const unsigned char* bytes, std::size_t size) {
        return m_model.HandleBlock(bytes, size);
    }

    std::string Block() {
        unsigned char block[kBlockSize];
        m_model.RenderStatus(block);
        // The explicit size keeps the zero padding in the string. Without it the text would end at
        // the first zero byte, and comparisons would miss anything after it.
        return std::string(reinterpret_cast<const char*>(block), sizeof block);
    }

    DeviceState Status() {
        unsigned char block[kBlockSize];
        m_model.RenderStatus(block);
        DeviceState state;
        pelmar::ParseStatusBlock(block, state);
        return state;
    }

    // Declared before m_model, because members are built in this order and the model's constructor
    // is given the clock.
    ManualClock clock;

private:
    MeterModel m_model;
};

// Returns the members whose text differs, with their new value. Both maps come from the same
// StatusValues call, so each name in one is expected in the other; at() throws if that ever stops
// being true.
std::map<std::string, std::string> Changed(const DeviceState& before, const DeviceState& after) {
    const auto a = pelmar::StatusValues(before);
    const auto b = pelmar::StatusValues(after);
    std::map<std::string, std::string> changed;
    for (const auto& [member, value] : b) {
        if (a.at(member) != value) changed[member] = value;
    }
    return changed;
}

TEST(MeterRecord, CarriesEveryKeyAndEndsInZ) {
    Meter meter;
    const std::string block = meter.Block();
    DeviceState state;
    // Every field starts with a marker value. A key the record leaves out would leave its marker
    // standing, which the loop below detects by comparing against the untouched copy.
    pelmar::FillWithMarkers(state);
    const DeviceState markers = state;
    unsigned char raw[kBlockSize];
    std::memcpy(raw, block.data(), kBlockSize);
    pelmar::ParseStatusBlock(raw, state);
    const auto before = pelmar::StatusValues(markers);
    for (const auto& [member, value] : pelmar::StatusValues(state)) {
        EXPECT_NE(value, before.at(member)) << member << " was not in the record";
    }
    // The first Z has to be the terminator: after it only zero padding may follow, so a stray Z
    // earlier in the record fails here too.
    const std::size_t end = block.find('Z');
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(block.find_first_not_of('\0', end + 1), std::string::npos);
    EXPECT_EQ(block.find_first_of("\r\n "), std::string::npos);
}

TEST(MeterRecord, ShowsTheIdentityAndSettingsItsOptionsChose) {
    // Mixes the two spellings, "--name value" and "--name=value", and ends with the bare mount
    // folder. "-2.5" also shows that a value may start with a dash without being taken for an
    // option.
    const ParsedOptions parsed = ParseOptions({"--kind",
                                               "4",
                                               "--serial=98765",
                                               "--firmware",
                                               "3.1b",
                                               "--made",
                                               "21-02-28",
                                               "--coef-alpha",
                                               "0.25",
                                               "--coef-beta=0.75",
                                               "--coef-gamma",
                                               "1.5",
                                               "--corr-exp",
                                               "-2.5",
                                               "--corr-gain",
                                               "3",
                                               "--corr-start",
                                               "0.5",
                                               "--pc-link",
                                               "1",
                                               "--mode",
                                               "4",
                                               "mnt"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    Meter meter(parsed.options.config);
    const std::map<std::string, std::string> expected = {
        {"m_nKind", "4"},         {"m_nSerial", "98765"},  {"m_strFirmware", "3.1b"},
        {"m_nMadeYear", "21"},    {"m_nMadeMonth", "2"},   {"m_nMadeDay", "28"},
        {"m_dAlphaCoef", "0.25"}, {"m_dBetaCoef", "0.75"}, {"m_dGammaCoef", "1.5"},
        {"m_dCorrExp", "-2.5"},   {"m_dCorrGain", "3"},    {"m_dCorrStart", "0.5"},
        {"m_nPcLink", "1"},       {"m_nMode", "4"},
    };
    const auto values = pelmar::StatusValues(meter.Status());
    // Values are compared as text, so a failure names the member and shows both spellings.
    for (const auto& [member, value] : expected) EXPECT_EQ(values.at(member), value) << member;
}

TEST(MeterRecord, FitsItsBlockAtTheLargestValuesTheMeterTakes) {
    MeterConfig config;
    config.serial = 2147483647;
    config.firmware = "FFFFFFFFFFFFFFFF";
    // Six digits on each side of the point make these among the longest texts a coefficient can
    // have, which is what strains the fixed block size.
    config.alphaCoef = config.betaCoef = config.gammaCoef = 999.999999;
    config.corrExp = config.corrGain = -999.999999;
    config.corrStart = 999999.999999;
    config.backgroundCps = 1e4;
    config.sourceCps = 1e5;
    Meter meter(config);
    for (const char* command : {"A29999.900000", "B29999.900000", "C0.000001", "D999999.900000",
                                "T29999.900000", "P999999.999999", "O255", "U255", "l255"}) {
        // A refused command would leave a short default in the record, and the size check below
        // would then prove nothing, so the test stops here.
        ASSERT_EQ(meter.Send(command).verdict, Verdict::Done) << command;
    }
    meter.clock.Advance(3.15e9);  // a century of dose at the highest rate
    // The percentage depends on the current mode, so the record's length can differ between modes
    // and each one is rendered.
    for (int mode = 0; mode <= 4; ++mode) {
        meter.Send("S" + std::to_string(mode));
        DeviceState state;
        pelmar::FillWithMarkers(state);
        const auto markers = pelmar::StatusValues(state);
        const std::string block = meter.Block();
        unsigned char raw[kBlockSize];
        std::memcpy(raw, block.data(), kBlockSize);
        pelmar::ParseStatusBlock(raw, state);
        for (const auto& [member, value] : pelmar::StatusValues(state)) {
            EXPECT_NE(value, markers.at(member)) << member << " lost in mode " << mode;
        }
        // Z comes last, so finding it shows that the end of the record was not cut off.
        EXPECT_NE(block.find('Z'), std::string::npos);
    }
}

// Lists for each command the full set of members it may touch. Clock and readings stand still
// between the two reads, so nothing else should differ. C and P change the percentage because
// gamma is the current mode, while A, B, D and T set thresholds of other modes and leave it alone.
// "t08,05,0" lists no seconds because they were already 0.
TEST(MeterRecord, EachCommandChangesExactlyItsKeys) {
    struct Case {
        const char* command;
        std::map<std::string, std::string> changes;  // "*": changes, to any value
    };
    // The default meter: gamma mode, threshold 0.3, background 0.2 cps, clock 24-01-01 12:00.
    const std::vector<Case> cases = {
        {"2", {}},
        {"Z", {}},
        {"a", {}},
        {"l1", {{"m_nPcLink", "1"}}},
        {"O130", {{"m_nSound", "130"}}},
        {"U1", {{"m_nBacklight", "1"}}},
        {"R3", {{"m_nLogInterval", "3"}}},
        {"S2", {{"m_nMode", "2"}, {"m_dPercent", "*"}}},
        {"A123.450000", {{"m_dAlphaThr", "123.45"}}},
        {"B29999.900000", {{"m_dBetaThr", "29999.9"}}},
        {"C0.250000", {{"m_dGammaThr", "0.25"}, {"m_dPercent", "*"}}},
        {"D500000.000000", {{"m_dDoseThr", "5e+05"}}},  // shortest round-trip text
        {"T120.000000", {{"m_dSearchThr", "120"}}},
        {"P0.1",
         {{"m_dBackground", "0.1"},
          {"m_dDoseRate", "*"},
          {"m_dAlphaFlux", "*"},
          {"m_dBetaFlux", "*"},
          {"m_dPercent", "*"}}},
        {"u25,06,30\r", {{"m_nYear", "25"}, {"m_nMonth", "6"}, {"m_nDay", "30"}}},
        {"t08,05,0\r", {{"m_nHour", "8"}, {"m_nMinute", "5"}}},
        {"t12,00,42\r", {{"m_nSecond", "42"}}},
        {"V", {{"m_nLogCount", "1"}}},
    };
    for (const Case& c : cases) {
        // A fresh meter for each case, so that no case starts from settings left by the one
        // before.
        Meter meter;
        const DeviceState before = meter.Status();
        EXPECT_EQ(meter.Send(c.command).verdict, Verdict::Done) << c.command;
        const auto changed = Changed(before, meter.Status());
        // Maps iterate in key order, so the two name lists line up. Comparing the lists catches a
        // member that changed unexpectedly as well as one that failed to change.
        std::vector<std::string> changedNames, expectedNames;
        for (const auto& entry : changed) changedNames.push_back(entry.first);
        for (const auto& entry : c.changes) expectedNames.push_back(entry.first);
        EXPECT_EQ(changedNames, expectedNames) << c.command;
        for (const auto& [member, value] : c.changes) {
            // A missing member has already been reported by the list comparison; the count check
            // keeps at() from throwing on it and ending the test early.
            if (value != "*" && changed.count(member)) {
                EXPECT_EQ(changed.at(member), value) << c.command << " " << member;
            }
        }
    }
}

TEST(MeterRecord, IgnoresWhatItCannotTakeWithoutAnyChange) {
    std::vector<std::vector<unsigned char>> blocks;
    // Pads the text with zeros to a full block. The text must be no longer than kBlockSize, since
    // the copy does not check.
    const auto text = [](const std::string& s) {
        std::vector<unsigned char> block(kBlockSize, 0);
        std::memcpy(block.data(), s.data(), s.size());
        return block;
    };
    blocks.push_back(text("S3\r"));                       // no prefix
    blocks.push_back(text("COMMANDLINE:S3"));             // no carriage return
    blocks.push_back(text("COMMANDLINE:X9\r"));           // unknown command
    blocks.push_back(text("COMMANDLINE:S9\r"));           // mode out of range
    blocks.push_back(text("COMMANDLINE:u24,02,30\r\r"));  // no such day
    blocks.push_back(text("COMMANDLINE:C-5.000000\r"));   // negative threshold
    blocks.push_back(text("COMMANDLINE:R1,5\r"));         // decimal comma
    std::vector<unsigned char> garbage(kBlockSize);
    // The step 37 is odd, so the bytes run through all 256 values before repeating: 11, 48, 85,
    // and so on, wrapping from 233 to 14.
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 37 + 11);
    blocks.push_back(garbage);
    blocks.push_back(std::vector<unsigned char>(kBlockSize, 0xFF));

    Meter meter;
    // Moves away from the starting state, so that a command which wrongly reset the time or the
    // dose would show up in the comparison.
    meter.clock.Advance(5);
    const std::string before = meter.Block();
    for (const auto& block : blocks) {
        EXPECT_NE(meter.SendRaw(block.data(), block.size()).verdict, Verdict::Done);
        // Compares with the record from before the loop, padding included, so a change made by any
        // earlier block would show as well.
        EXPECT_EQ(meter.Block(), before);
    }
}

TEST(MeterRecord, SetsTheAlarmBitAtOrAboveTheCurrentModesThreshold) {
    // A loud background makes every reading well above zero; readings hold still while the
    // test clock does.
    MeterConfig config;
    config.backgroundCps = 50;
    Meter meter(config);
    // Mode 2 reads the accumulated dose, which starts at zero; 30 s at 50 cps gives about 1500
    // pulses, enough for the check that the reading is above zero.
    meter.clock.Advance(30);  // some dose
    struct Mode {
        int mode;
        char command;
        // A pointer to member, so that one loop can read a different field of the record for each
        // mode.
        double DeviceState::*reading;
        double factor;  // threshold unit per reading unit
    };
    const Mode modes[] = {
        {0, 'T', &DeviceState::m_dCountRate, 60},  // per minute against a per-second reading
        {1, 'C', &DeviceState::m_dDoseRate, 1},   {2, 'D', &DeviceState::m_dDose, 1},
        {3, 'A', &DeviceState::m_dAlphaFlux, 1},  {4, 'B', &DeviceState::m_dBetaFlux, 1},
    };
    for (const Mode& m : modes) {
        meter.Send("S" + std::to_string(m.mode));
        // The member access binds tighter than the multiplication, so this is the selected field
        // times the factor. In mode 0 a reading of 50 per second becomes 3000 per minute, the unit
        // that T takes.
        const double reading = meter.Status().*m.reading * m.factor;
        ASSERT_GT(reading, 0) << m.mode;
        // The threshold is set to a share of the reading, just below, just above and far on both
        // sides. With 3000 per minute, a share of 0.5 sends T1500, which gives 200 percent and the
        // alarm bit; a share of 2 sends T6000, which gives 50 percent and no alarm.
        for (const double share : {0.5, 0.99, 1.01, 2.0}) {
            meter.Send(m.command + pelmar::FormatFixed(reading * share, 6));
            const DeviceState s = meter.Status();
            EXPECT_EQ(s.m_nStatusBits & 1, share < 1 ? 1 : 0) << "mode " << m.mode << " x" << share;
            EXPECT_NEAR(s.m_dPercent, 100 / share, 0.2) << "mode " << m.mode << " x" << share;
        }
    }
}

TEST(MeterRecord, CountsAReadingEqualToTheThresholdAsAlarm) {
    MeterConfig config;
    config.backgroundCps = 0;  // nothing counts: every reading is exactly 0
    Meter meter(config);
    for (int mode = 0; mode <= 4; ++mode) {
        meter.Send("S" + std::to_string(mode));
        // Sets all five thresholds, so the one belonging to the current mode is among them
        // whatever the mode is. A reading of 0 against a threshold of 0 must raise the alarm, and
        // the tiny threshold below must clear it again.
        for (const char* thr : {"A", "B", "C", "D", "T"}) meter.Send(std::string(thr) + "0.0");
        EXPECT_EQ(meter.Status().m_nStatusBits & 1, 1) << mode;
        for (const char* thr : {"A", "B", "C", "D", "T"}) meter.Send(std::string(thr) + "0.000001");
        EXPECT_EQ(meter.Status().m_nStatusBits & 1, 0) << mode;
    }
}

TEST(MeterRecord, RaisesTheAlarmWhenTheSourceComesIn) {
    MeterConfig config;
    config.sourceCps = 50;
    config.sourceAfterSeconds = 30;
    Meter meter(config);  // gamma mode, threshold 0.3 µSv/h, background 0.12 µSv/h
    // One second before the source arrives, so only the background is there.
    meter.clock.Advance(29);
    EXPECT_EQ(meter.Status().m_nStatusBits & 1, 0);
    meter.clock.Advance(16);  // the ramp is over
    const DeviceState s = meter.Status();
    EXPECT_EQ(s.m_nStatusBits & 1, 1);
    // Background 0.2 plus source 50. The margin is five standard deviations of a Poisson rate
    // averaged over two seconds: the root of 25.1 is about 5, so readings from about 25 to 75
    // pass. Even the lowest of them is far above the alarm threshold.
    EXPECT_NEAR(s.m_dCountRate, 50.2, 5 * std::sqrt(50.2 / 2));
}

TEST(MeterRecord, CountsWithPoissonNoiseAroundTheBackground) {
    MeterConfig config;
    config.backgroundCps = 100;
    Meter meter(config);
    double sum = 0;
    // Starts above any expected reading, and highest starts at zero, so the first sample replaces
    // both.
    double lowest = 1e9;
    double highest = 0;
    const int samples = 600;
    for (int i = 0; i < samples; ++i) {
        meter.clock.Advance(1);
        const DeviceState s = meter.Status();
        sum += s.m_dCountRate;
        lowest = std::min(lowest, s.m_dCountRate);
        highest = std::max(highest, s.m_dCountRate);
        EXPECT_NEAR(s.m_dDoseRate, s.m_dCountRate * config.gammaCoef, 1e-3);
        // The fluxes are per minute and the count rate is per second, hence the factor 60.
        EXPECT_NEAR(s.m_dAlphaFlux, s.m_dCountRate * 60 * config.alphaCoef, 1e-2);
        EXPECT_NEAR(s.m_dBetaFlux, s.m_dCountRate * 60 * config.betaCoef, 3e-2);
    }
    // 600 s at 100 cps is about 60000 pulses with a spread of about 245, or 0.41 cps in the mean,
    // so 1.5 is between three and four standard deviations.
    EXPECT_NEAR(sum / samples, 100, 1.5);
    EXPECT_LT(lowest, highest) << "a count rate without noise";
}

TEST(MeterRecord, RepeatsItselfForTheSameSeed) {
    MeterConfig config;
    config.backgroundCps = 20;
    Meter first(config), second(config);
    // The seed changes only after the first two meters are built, so the third differs from them
    // in nothing else.
    config.seed = 2;
    Meter other(config);
    bool differs = false;
    for (int i = 0; i < 30; ++i) {
        // Each meter has a clock of its own, and all three must move together for their records to
        // be comparable.
        for (Meter* m : {&first, &second, &other}) m->clock.Advance(1);
        const std::string a = first.Block();
        EXPECT_EQ(a, second.Block());
        // One differing record is enough, as two seeds may give the same reading at some single
        // moment.
        differs = differs || a != other.Block();
    }
    EXPECT_TRUE(differs) << "another seed gives other noise";
}

TEST(MeterRecord, SubtractsTheSetBackgroundFromTheRates) {
    MeterConfig config;
    config.backgroundCps = 50;
    Meter meter(config);
    const DeviceState gross = meter.Status();
    // Sets the background to exactly what the meter is reading. The clock does not move, so the
    // next status shows the same count: the gross count rate stays as it was, while the dose rate
    // and both fluxes, which are computed net of the background, drop to zero.
    meter.Send("P" + pelmar::FormatFixed(gross.m_dCountRate, 6));
    const DeviceState net = meter.Status();
    EXPECT_EQ(net.m_dCountRate, gross.m_dCountRate);
    EXPECT_EQ(net.m_dDoseRate, 0);
    EXPECT_EQ(net.m_dAlphaFlux, 0);
    EXPECT_EQ(net.m_dBetaFlux, 0);
}

TEST(MeterRecord, AccumulatesDoseWithItsTimeAndResetsBoth) {
    MeterConfig config;
    config.backgroundCps = 10;  // 6 µSv/h
    Meter meter(config);
    meter.clock.Advance(3600);
    DeviceState s = meter.Status();
    // At 10 cps an hour gives 36000 pulses, and 36000 x 0.6 / 3600 is 6 µSv. The margin below
    // comes to about 0.16 µSv.
    EXPECT_EQ(s.m_dAccumTime, 3600);
    // 36000 pulses ± 5 σ.
    EXPECT_NEAR(s.m_dDose, 6.0, 5 * std::sqrt(36000.0) * 0.6 / 3600);

    meter.Send("d");
    s = meter.Status();
    EXPECT_EQ(s.m_dDose, 0);
    EXPECT_EQ(s.m_dAccumTime, 0);

    meter.clock.Advance(10.5);
    s = meter.Status();
    // The record shows whole seconds, so 10.5 s appears as 10.
    EXPECT_EQ(s.m_dAccumTime, 10);
    EXPECT_GT(s.m_dDose, 0);
}

TEST(MeterRecord, AccumulatesTheMeanDoseOverALongGap) {
    MeterConfig config;
    config.backgroundCps = 10;
    config.sourceCps = 5;
    config.sourceAfterSeconds = 100;
    Meter meter(config);
    const double seconds = 1e6;
    meter.clock.Advance(seconds);
    const DeviceState s = meter.Status();
    EXPECT_EQ(s.m_dAccumTime, seconds);
    // The source rises linearly, so its ramp counts as half its length at full rate. The total is
    // close to 15 million pulses, or about 2500 µSv, and the margin below is only 0.03 µSv.
    const double meanCounts = 10 * seconds + 5 * (seconds - 100 - RadiationField::kRampSeconds / 2);
    // Only the last minute is drawn pulse by pulse: ± 6 σ of its 900 pulses.
    EXPECT_NEAR(s.m_dDose, meanCounts * 0.6 / 3600, 6 * 30 * 0.6 / 3600);
}

TEST(MeterRecord, GrowsTheLogAtItsInterval) {
    Meter meter;
    meter.Send("R1");  // one minute
    // Half a second short of the interval there must be no entry yet; the next half second
    // completes the minute. Another 120 s brings two more entries from a single read, so intervals
    // that passed unobserved are counted too.
    meter.clock.Advance(59.5);
    EXPECT_EQ(meter.Status().m_nLogCount, 0);
    meter.clock.Advance(0.5);
    EXPECT_EQ(meter.Status().m_nLogCount, 1);
    meter.clock.Advance(120);
    EXPECT_EQ(meter.Status().m_nLogCount, 3);
    // V adds an entry by hand, on top of those made by the interval.
    meter.Send("V");
    EXPECT_EQ(meter.Status().m_nLogCount, 4);
    meter.Send("e");
    EXPECT_EQ(meter.Status().m_nLogCount, 0);
    // Interval 0 turns the automatic entries off, so an hour adds none.
    meter.Send("R0");
    meter.clock.Advance(3600);
    EXPECT_EQ(meter.Status().m_nLogCount, 0);
    meter.Send("R4");  // sixty minutes, for a long time: the log fills and stops
    // Time for ten more entries than the log can hold; the count must stop at the capacity instead
    // of growing or starting over.
    meter.clock.Advance(3600.0 * (MeterModel::kLogCapacity + 10));
    EXPECT_EQ(meter.Status().m_nLogCount, MeterModel::kLogCapacity);
}

TEST(MeterRecord, RunsTheClockOnFromTheTimeSet) {
    Meter meter;
    meter.Send("u24,02,28\r");
    meter.Send("t23,59,30\r");
    // 23:59:30 plus 45 s crosses midnight to 00:00:15, and since 2024 is a leap year the day after
    // 28 February is the 29th.
    meter.clock.Advance(45);
    DeviceState s = meter.Status();
    EXPECT_EQ(s.m_nYear, 24);
    EXPECT_EQ(s.m_nMonth, 2);
    EXPECT_EQ(s.m_nDay, 29);
    EXPECT_EQ(s.m_nHour, 0);
    EXPECT_EQ(s.m_nMinute, 0);
    EXPECT_EQ(s.m_nSecond, 15);
    // Setting the date keeps the time of day running.
    meter.Send("u25,12,31\r");
    meter.clock.Advance(3600);
    s = meter.Status();
    EXPECT_EQ(s.m_nDay, 31);
    // The clock stood at 00:00:15 when the date was set, so an hour later it shows 01:00:15 on the
    // new date.
    EXPECT_EQ(s.m_nHour, 1);
    EXPECT_EQ(s.m_nMinute, 0);
    EXPECT_EQ(s.m_nSecond, 15);
}

TEST(MeterRecord, WritesTheSameRecordUnderADecimalCommaLocale) {
    MeterConfig config;
    config.backgroundCps = 3.3;
    // Two meters with the same seed and the same elapsed time, so their records can differ only
    // through the locale.
    Meter plain(config), russian(config);
    plain.clock.Advance(7);
    russian.clock.Advance(7);
    const std::string expected = plain.Block();
    std::string block;
    {
        const pelmar::DecimalCommaLocale locale;
        // Without the locale in force both records would match anyway and the test would pass for
        // nothing, so a missing locale is a failure here.
        ASSERT_TRUE(locale.Active()) << pelmar::kDecimalCommaLocaleMissing;
        block = russian.Block();
    }
    EXPECT_EQ(block, expected);
}

}  // namespace
}  // namespace metersim
