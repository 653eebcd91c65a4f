// What each device kind means, one row per kind the meter reports under status key "y": its
// name in the window title, the controls it lacks and its gamma background correction.
#pragma once

#include <cstddef>

namespace pelmar {

// The gamma background's correction above the onset o, with A the converted background.
enum class GammaCorrection {
    None,
    WithGain,       // A + 100 K (exp(J (A - o)) - 1)
    WithQuadratic,  // A + (exp(0.001 J d) - 1) + 0.0001 K d d, d = A - o
};

// The panel's controls a kind may lack, named by what they set or show so that the device
// layer needs no window identifiers; app/ maps each to its control.
enum class KindControl {
    Voice,
    LogInterval,
    Clicks,
    Backlight,
    WriteLog,
    ClearLog,
    LogCount,
    Hour,
    Minute,
    Day,
    Month,
    Year,
    SubtractBg,
};

// The controls a kind lacks, in the order they are disabled.
struct KindControls {
    const KindControl* items = nullptr;
    std::size_t count = 0;

    constexpr KindControls() = default;
    template <std::size_t N>
    constexpr KindControls(const KindControl (&list)[N]) : items(list), count(N) {}
    constexpr const KindControl* begin() const { return items; }
    constexpr const KindControl* end() const { return items + count; }
};

// Kinds 1 and 7 have no log, no voice, no clicks, no backlight and no settable clock fields;
// the set-clock button and the separators stay.
inline constexpr KindControl kWithoutLogAndClock[] = {
    KindControl::Voice,    KindControl::LogInterval, KindControl::Clicks,   KindControl::Backlight,
    KindControl::WriteLog, KindControl::ClearLog,    KindControl::LogCount, KindControl::Hour,
    KindControl::Minute,   KindControl::Day,         KindControl::Month,    KindControl::Year,
};
inline constexpr KindControl kWithoutBacklight[] = {KindControl::Backlight};
inline constexpr KindControl kWithoutLogWriting[] = {
    KindControl::LogInterval,
    KindControl::WriteLog,
    KindControl::Backlight,
    KindControl::SubtractBg,
};

struct KindRow {
    int kind;          // m_nKind
    const char* name;  // first piece of the window title
    KindControls lacking;
    GammaCorrection correction;
};

// Indexed by the kind number.
inline constexpr KindRow kKindRows[] = {
    {0, "KVELTA-0", {}, GammaCorrection::None},
    {1, "KVELTA-1", kWithoutLogAndClock, GammaCorrection::None},
    {2, "KVELTA-2", {}, GammaCorrection::WithQuadratic},
    {3, "KVELTA-3", {}, GammaCorrection::WithQuadratic},
    {4, "KVELTA-4", {}, GammaCorrection::WithGain},
    {5, "KVELTA-5", kWithoutBacklight, GammaCorrection::None},
    {6, "KVELTA-6", kWithoutLogWriting, GammaCorrection::None},
    {7, "KVELTA-7", kWithoutLogAndClock, GammaCorrection::None},
};

inline constexpr int kKindCount = static_cast<int>(sizeof kKindRows / sizeof kKindRows[0]);

constexpr bool RowsFollowTheKindNumbers() {
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (kKindRows[static_cast<std::size_t>(kind)].kind != kind) return false;
    }
    return true;
}
static_assert(RowsFollowTheKindNumbers(), "one row per kind, in the order of the kind numbers");

// The row of a kind; nullptr for a kind outside 0..7, which has no name, lacks nothing and
// corrects nothing.
constexpr const KindRow* KindRowOf(int kind) {
    return kind >= 0 && kind < kKindCount ? &kKindRows[static_cast<std::size_t>(kind)] : nullptr;
}

}  // namespace pelmar
