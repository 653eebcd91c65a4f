// The reconciliation pass: what it sends, in which order, and what it leaves in the state.
#include "device/reconcile.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/modes.h"

namespace pelmar {
namespace {

using Commands = std::vector<std::string>;

// A meter just connected: every wanted value equals the meter's.
DeviceState Connected(int mode) {
    DeviceState state;
    state.m_nMode = mode;
    state.m_nSound = 1;
    state.m_nBacklight = 0;
    state.m_nLogInterval = 2;
    state.m_dAlphaThr = 10;
    state.m_dBetaThr = 20;
    state.m_dGammaThr = 3;
    state.m_dDoseThr = 40;
    state.m_dSearchThr = 50;
    state.SeedDeviceState();
    return state;
}

Commands Apply(DeviceState& state, const char* fieldText) {
    Commands sent;
    ApplySettingsPass(state, fieldText, [&sent](const std::string& c) { sent.push_back(c); });
    return sent;
}

struct ThresholdCase {
    const char* what;
    int mode;
    double device;      // the meter's threshold of that mode before the pass
    const char* field;  // what the threshold field holds
    Commands expected;
    double after;  // wanted and device threshold after the pass
};

// What the wanted threshold held before the pass: the meter's value, or whatever an earlier
// pass left; a field holding a number decides either way.
enum class WantedBefore { TheMeters, Another };

template <std::size_t N>
void ExpectPasses(const ThresholdCase (&cases)[N], WantedBefore before) {
    for (const ThresholdCase& c : cases) {
        DeviceState state = Connected(c.mode);
        *DeviceThreshold(state, c.mode) = c.device;
        *WantedThreshold(state, c.mode) = before == WantedBefore::TheMeters ? c.device : 99;
        EXPECT_EQ(Apply(state, c.field), c.expected) << c.what;
        EXPECT_EQ(*WantedThreshold(state, c.mode), c.after) << c.what;
        EXPECT_EQ(*DeviceThreshold(state, c.mode), c.after) << c.what;
    }
}

TEST(Reconcile, ThresholdOfTheCurrentModeIsClampedAndSent) {
    const ThresholdCase cases[] = {
        {"gamma above its bound", MODE_GAMMA, 3, "500000", {"C399999.900000"}, 399999.9},
        {"dose below its larger bound", MODE_DOSE, 3, "500000", {"D500000.000000"}, 500000},
        {"dose above its bound", MODE_DOSE, 3, "1e999", {"D999999.900000"}, 999999.9},
        {"alpha above its bound", MODE_ALPHA, 3, "30000", {"A29999.900000"}, 29999.9},
        {"beta above its bound", MODE_BETA, 3, "1e9", {"B29999.900000"}, 29999.9},
        {"search above its bound", MODE_SEARCH, 3, "29999.95", {"T29999.900000"}, 29999.9},
        {"negative is raised to 0", MODE_GAMMA, 3, "-5", {"C0.000000"}, 0},
        {"negative against a meter at 0", MODE_GAMMA, 0, "-5", {}, 0},
        {"minus zero against a meter at 5", MODE_GAMMA, 5, "-0", {"C0.000000"}, 0},
        {"equal, out of range, left alone", MODE_GAMMA, 500000, "500000", {}, 500000},
        {"equal to the meter's", MODE_GAMMA, 3, "3.00", {}, 3},
        {"decimal comma", MODE_GAMMA, 3, "12,5", {"C12.500000"}, 12.5},
        {"blanks around the number", MODE_GAMMA, 3, " 7 ", {"C7.000000"}, 7},
        {"exponent", MODE_SEARCH, 3, "1.5e2", {"T150.000000"}, 150},
        {"bound itself", MODE_GAMMA, 3, "399999.9", {"C399999.900000"}, 399999.9},
    };
    ExpectPasses(cases, WantedBefore::TheMeters);
}

// The field shows the meter's threshold rounded to its mode's decimals. That text, read
// back on an unrelated action, stands for the meter's value; any other text is the
// operator's and goes out, even one that differs from the shown text only in its form.
TEST(Reconcile, FieldStillShowingTheMetersRoundedThresholdSendsNothing) {
    const ThresholdCase cases[] = {
        {"dose 0.5 shows as 0", MODE_DOSE, 0.5, "0", {}, 0.5},
        {"search 12.4 shows as 12", MODE_SEARCH, 12.4, "12", {}, 12.4},
        {"alpha 7.5 shows as 8", MODE_ALPHA, 7.5, "8", {}, 7.5},
        {"beta 29999.95 shows as 30000", MODE_BETA, 29999.95, "30000", {}, 29999.95},
        {"gamma 0.125 shows as 0.12", MODE_GAMMA, 0.125, "0.12", {}, 0.125},
        {"gamma: another form of the same number", MODE_GAMMA, 0.125, "0.120", {"C0.120000"}, 0.12},
        {"gamma: the whole-number form of another mode", MODE_GAMMA, 0.4, "0", {"C0.000000"}, 0},
        {"dose: blanks make it the operator's text", MODE_DOSE, 0.5, " 0", {"D0.000000"}, 0},
    };
    ExpectPasses(cases, WantedBefore::Another);
}

// A field that holds no number sends no threshold, whatever the wanted value was, and
// leaves it as it was; the other settings still go out.
TEST(Reconcile, FieldWithoutANumberSendsNoThreshold) {
    const char* fields[] = {"", "   ", "abc", "12abc", "1,2,3", "1e", ".", "-", "0x10", "inf"};
    for (const char* field : fields) {
        DeviceState state = Connected(MODE_GAMMA);
        state.m_dGammaThr = 4;  // the meter moved its threshold since the last pass
        state.m_nBacklightWanted = 1;
        EXPECT_EQ(Apply(state, field), (Commands{"U1"})) << '"' << field << '"';
        EXPECT_EQ(state.m_dGammaThrWanted, 3) << '"' << field << '"';
        EXPECT_EQ(state.m_dGammaThr, 4) << '"' << field << '"';
    }
}

TEST(Reconcile, NothingIsSentRightAfterConnect) {
    for (int mode : {MODE_SEARCH, MODE_GAMMA, MODE_DOSE, MODE_ALPHA, MODE_BETA}) {
        DeviceState state = Connected(mode);
        EXPECT_EQ(Apply(state, ""), Commands{}) << "mode " << mode;
        EXPECT_EQ(Apply(state, "abc"), Commands{}) << "mode " << mode;
    }
    DeviceState state = Connected(MODE_GAMMA);
    EXPECT_EQ(Apply(state, "3"), Commands{});
}

TEST(Reconcile, EachSettingSendsItsWantedValue) {
    struct SettingCase {
        const char* what;
        int DeviceState::*wanted;
        int DeviceState::*device;
        int value;
        const char* expected;
    };
    const SettingCase cases[] = {
        {"clicks on, voice every 60 s", &DeviceState::m_nSoundWanted, &DeviceState::m_nSound, 130,
         "O130"},
        {"sound of a negative int", &DeviceState::m_nSoundWanted, &DeviceState::m_nSound, -1,
         "O4294967295"},
        {"backlight on", &DeviceState::m_nBacklightWanted, &DeviceState::m_nBacklight, 1, "U1"},
        {"log interval", &DeviceState::m_nLogIntervalWanted, &DeviceState::m_nLogInterval, 4, "R4"},
        {"log interval off", &DeviceState::m_nLogIntervalWanted, &DeviceState::m_nLogInterval, 0,
         "R0"},
    };
    for (const auto& c : cases) {
        DeviceState state = Connected(MODE_GAMMA);
        state.*c.wanted = c.value;
        EXPECT_EQ(Apply(state, "3"), (Commands{c.expected})) << c.what;
        EXPECT_EQ(state.*c.device, c.value) << c.what;
        EXPECT_EQ(Apply(state, "3"), Commands{}) << c.what << ", second pass";
    }
}

// Sound, backlight, log interval, the threshold of the mode being left, the mode last.
TEST(Reconcile, SendsInOrderWithTheModeLast) {
    DeviceState state = Connected(MODE_GAMMA);
    state.m_nSoundWanted = 130;
    state.m_nBacklightWanted = 1;
    state.m_nLogIntervalWanted = 3;
    state.m_nModeWanted = MODE_BETA;
    EXPECT_EQ(Apply(state, "5"), (Commands{"O130", "U1", "R3", "C5.000000", "S4"}));
    EXPECT_EQ(state.m_nMode, MODE_BETA);
    EXPECT_EQ(state.m_dGammaThr, 5);
    EXPECT_EQ(state.m_dBetaThrWanted, 20) << "the new mode's threshold is not touched";
    EXPECT_EQ(state.m_dBetaThr, 20);
}

TEST(Reconcile, FieldIsReadIntoTheThresholdOfTheMetersMode) {
    DeviceState state = Connected(MODE_DOSE);
    state.m_nModeWanted = MODE_ALPHA;
    EXPECT_EQ(Apply(state, "40"), (Commands{"S3"}));
    EXPECT_EQ(state.m_dAlphaThrWanted, 10);
    EXPECT_EQ(state.m_dDoseThrWanted, 40);
}

// The meter switched itself from gamma to dose; the operator turns the clicks on. The
// field shows the meter's dose threshold, so only sound and the wanted mode go out.
TEST(Reconcile, MeterThatChangedItsModeIsSetBack) {
    DeviceState state = Connected(MODE_GAMMA);
    state.m_nMode = MODE_DOSE;
    state.m_nSoundWanted |= 0x80;
    EXPECT_EQ(Apply(state, "40"), (Commands{"O129", "S1"}));
    EXPECT_EQ(state.m_nMode, MODE_GAMMA);
}

TEST(Reconcile, ModeWithoutAThresholdSkipsTheThreshold) {
    DeviceState state = Connected(MODE_GAMMA);
    state.m_nMode = 7;
    EXPECT_EQ(Apply(state, "123"), (Commands{"S1"}));
    for (int mode : {MODE_SEARCH, MODE_GAMMA, MODE_DOSE, MODE_ALPHA, MODE_BETA}) {
        EXPECT_EQ(*WantedThreshold(state, mode), *DeviceThreshold(state, mode)) << "mode " << mode;
    }
}

TEST(ThresholdText, ReadsNumbersOnly) {
    const struct {
        const char* text;
        bool isNumber;
        double value;
    } cases[] = {
        {"12", true, 12},    {"12,5", true, 12.5}, {"12.5", true, 12.5}, {" -3 ", true, -3},
        {"+4", true, 4},     {"1e3", true, 1000},  {".5", true, 0.5},    {"7.", true, 7},
        {"", false, 0},      {"abc", false, 0},    {"12abc", false, 0},  {"1 2", false, 0},
        {"1,2.3", false, 0}, {"nan", false, 0},    {"--1", false, 0},    {"\t", false, 0},
    };
    for (const auto& c : cases) {
        const auto value = ReadThresholdText(c.text);
        ASSERT_EQ(value.has_value(), c.isNumber) << '"' << c.text << '"';
        if (c.isNumber) {
            EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(ThresholdText, ClampKeepsEachModesRange) {
    const struct {
        int mode;
        double value;
        double clamped;
    } cases[] = {
        {MODE_GAMMA, 500000, 399999.9},   {MODE_GAMMA, -1, 0},          {MODE_GAMMA, 12, 12},
        {MODE_DOSE, 999999.95, 999999.9}, {MODE_ALPHA, 30000, 29999.9}, {MODE_BETA, 30000, 29999.9},
        {MODE_SEARCH, 30000, 29999.9},    {MODE_SEARCH, -0.0, 0},       {MODE_DOSE, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampThreshold(c.mode, c.value), c.clamped) << c.value << " in mode " << c.mode;
    }
}

}  // namespace
}  // namespace pelmar
