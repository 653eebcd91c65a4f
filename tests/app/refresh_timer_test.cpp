// The refresh tick: a poll every tick, the alarm bit looked at every third tick only, and
// ticks that come while a question is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "history/wall_clock.h"

#include "panel/control_ids.h"
#include "panel/texts.h"
#include "res/alarm_sound.h"
#include "support/panel_rig.h"

namespace pelmar {
namespace {

StatusRecord WithBits(int bits) {
    return StatusRecord::Full().Set('h', std::to_string(bits));
}

// A started panel whose meter reports no alarm at connect.
struct Connected : PanelRig {
    explicit Connected(const StatusRecord& status = WithBits(0)) { Start(status); }
    using PanelRig::Tick;
    // One tick with the meter reporting these status bits; true when it sounded the alarm.
    bool Tick(int bits) {
        Serve(WithBits(bits));
        const std::size_t before = sound.played.size();
        dlg.OnTimer(ID_REFRESH_TIMER);
        return sound.played.size() > before;
    }

    std::size_t Polls() const {
        const std::vector<std::string> commands = drives.CommandsWritten(kLetter);
        return static_cast<std::size_t>(std::count(commands.begin(), commands.end(), "2"));
    }
};

TEST(RefreshTimer, CounterRunsZeroOneTwoFromTheConnect) {
    Connected panel;
    ASSERT_TRUE(panel.model.TimerRunning(ID_REFRESH_TIMER));
    EXPECT_EQ(panel.dlg.m_nTick, 0);
    const int expected[] = {1, 2, 0, 1, 2, 0, 1};
    for (int after : expected) {
        panel.Tick(0);
        EXPECT_EQ(panel.dlg.m_nTick, after);
    }
}

TEST(RefreshTimer, EveryTickPollsTheMeterOnce) {
    Connected panel;
    const std::size_t before = panel.drives.CommandsWritten(PanelRig::kLetter).size();
    for (int i = 0; i < 4; ++i) panel.Tick(0);
    const std::vector<std::string> commands = panel.drives.CommandsWritten(PanelRig::kLetter);
    ASSERT_EQ(commands.size(), before + 4);
    for (std::size_t i = before; i < commands.size(); ++i) EXPECT_EQ(commands[i], "2");
}

struct AlarmCase {
    const char* name;
    std::vector<int> bitsPerTick;
    std::vector<int> soundingTicks;  // counted from 1
};

// Named by its case, so the listed test names hold no addresses that change from build to build.
void PrintTo(const AlarmCase& c, std::ostream* os) {
    *os << c.name;
}

class AlarmSound : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(AlarmSound, SoundsOnlyOnEveryThirdTickWithBitZeroSet) {
    Connected panel;
    std::vector<int> sounding;
    for (std::size_t i = 0; i < GetParam().bitsPerTick.size(); ++i) {
        if (panel.Tick(GetParam().bitsPerTick[i])) sounding.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(sounding, GetParam().soundingTicks);
}

INSTANTIATE_TEST_SUITE_P(
    RefreshTimer, AlarmSound,
    ::testing::Values(AlarmCase{"SetAllTheTime", {1, 1, 1, 1, 1, 1, 1, 1, 1}, {3, 6, 9}},
                      AlarmCase{"SetOnFirstAndSecondTicksOnly", {1, 1, 0, 1, 1, 0}, {}},
                      AlarmCase{"SetOnThirdTickOnly", {0, 0, 1, 0, 0, 0}, {3}},
                      AlarmCase{"OtherBitsNever", {2, 4, 6, 0x80, 0x7FFFFFFE, -2}, {}},
                      AlarmCase{"BitZeroAmongOthers", {0, 0, 3, 0, 0, -1}, {3, 6}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RefreshTimer, AlarmPlaysTheEmbeddedSound) {
    Connected panel;
    for (int i = 0; i < 3; ++i) panel.Tick(1);
    ASSERT_EQ(panel.sound.played.size(), 1u);
    const SoundBytes wave = AlarmWave();
    EXPECT_EQ(panel.sound.played[0].data, wave.data);
    EXPECT_EQ(panel.sound.played[0].size, wave.size);
}

TEST(RefreshTimer, RefreshesOutsideTheTickDoNotAdvanceTheCounter) {
    Connected panel;
    panel.Serve(WithBits(1));
    std::vector<int> sounding;
    for (int tick = 1; tick <= 6; ++tick) {
        // Each operator action refreshes at once, as often as the operator acts.
        const std::size_t polls = panel.Polls();
        ASSERT_TRUE(panel.model.Click(IDC_CLICKS));
        ASSERT_TRUE(panel.model.Pick(IDC_MODE, tick % 5));
        ASSERT_EQ(panel.Polls(), polls + 2) << "each action refreshed once";
        if (panel.Tick(1)) sounding.push_back(tick);
    }
    EXPECT_EQ(sounding, (std::vector<int>{3, 6}));
}

TEST(RefreshTimer, FailedPollStopsTheTimerYetTheTickCompletes) {
    Connected panel;
    panel.Tick(1);
    panel.Tick(1);
    panel.drives.Fail(PanelRig::kLetter, DriveOp::OpenForRead);
    // The third tick's poll fails: the alarm bit of the last good status still sounds.
    EXPECT_TRUE(panel.Tick(1));
    EXPECT_FALSE(panel.model.TimerRunning(ID_REFRESH_TIMER));
    ASSERT_EQ(panel.model.Boxes().size(), 1u);
    EXPECT_EQ(panel.model.Boxes()[0].text, text::kLinkLost);
    EXPECT_EQ(panel.model.Result(), kResultCancel);
    EXPECT_EQ(panel.dlg.m_nTick, 0);
}

// A question runs the window's own message loop, so the refresh tick still comes while it is
// open: it polls, and the operator's answer still counts afterwards.
TEST(RefreshTimer, ATickWhileAQuestionIsOpenPollsAndTheAnswerStillCounts) {
    const struct {
        const char* what;
        const char* mode;  // the reset button shows in dose mode only
        int button;
        const char* question;
        bool yes;
        Commands sent;  // polls included: the tick's, the answer, the action's refresh
    } cases[] = {
        {"reset dose, Yes", "2", IDC_RESET_DOSE, text::kAskResetDose, true, {"2", "d", "2"}},
        {"reset dose, No", "2", IDC_RESET_DOSE, text::kAskResetDose, false, {"2", "2"}},
        {"clear log, Yes", "1", IDC_CLEAR_LOG, text::kAskClearLog, true, {"2", "e", "2"}},
        {"clear log, No", "1", IDC_CLEAR_LOG, text::kAskClearLog, false, {"2", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Connected panel(WithBits(0).Set('S', c.mode));
        int ticks = 0;
        panel.model.whileShown = [&] { ticks += panel.Tick() ? 1 : 0; };
        panel.model.ScriptAnswer(c.yes);
        ASSERT_TRUE(panel.model.Click(c.button));

        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(panel.dlg.m_nTick, 1);
        EXPECT_EQ(panel.SentWithPolls(), c.sent);
        ASSERT_EQ(panel.model.Boxes().size(), 1u);
        EXPECT_EQ(panel.model.Boxes()[0].text, c.question);
        EXPECT_EQ(panel.model.Boxes()[0].answer, c.yes);
        EXPECT_TRUE(panel.model.TimerRunning(ID_REFRESH_TIMER));
        EXPECT_FALSE(panel.model.Ended());
    }
}

// The tick inside the question finds the meter gone: the failure is shown over the question
// and ends the panel, and a Yes given afterwards sends nothing more.
TEST(RefreshTimer, APollFailingWhileAQuestionIsOpenEndsThePanelAndTheAnswerSendsNothing) {
    Connected panel(WithBits(0).Set('S', "2"));
    panel.model.whileShown = [&] {
        panel.drives.Fail(PanelRig::kLetter, DriveOp::OpenForRead);
        EXPECT_TRUE(panel.Tick());
    };
    panel.model.ScriptAnswer(true);
    ASSERT_TRUE(panel.model.Click(IDC_RESET_DOSE));

    // Only the closing commands the failure path tries; no reset after it.
    EXPECT_EQ(panel.Sent(), (Commands{"Z", "l0", "a"}));
    std::vector<std::string> shown;
    for (const ShownBox& box : panel.model.Boxes()) shown.push_back(box.text);
    EXPECT_EQ(shown, (std::vector<std::string>{text::kAskResetDose, text::kLinkLost}));
    EXPECT_FALSE(panel.model.TimerRunning(ID_REFRESH_TIMER));
    EXPECT_TRUE(panel.model.Ended());
    EXPECT_EQ(panel.model.Result(), kResultCancel);
    EXPECT_FALSE(panel.Tick()) << "no tick reaches an ended panel";
}

// The wall clock as the window's timer moves it: each tick comes when the dialog asked for it,
// give or take what the test says the timer errs.
class TimerClock : public history::WallClock {
public:
    std::chrono::system_clock::time_point Now() override { return now; }
    std::chrono::system_clock::time_point now;
};

// Ticks 5% early on what the timer was asked (as Qt's coarse timers may), late by up to a
// fifth of a second, and now and then a timer message 600 ms early; the clock starts just
// before and just after a second's edge, where a period of the timer's own puts two ticks on
// one side of it. Every sample has a second of its own, and a message that came too early is
// no tick: it polls nothing and leaves the alarm's count alone.
TEST(RefreshTimer, NoTwoSamplesShareASecondThoughTheTimerErrs) {
    using std::chrono::milliseconds;
    const int lateMs[] = {0, 12, 3, 40, 0, 7, 200, 1, 25, 0, -600, 0};
    for (const int startMs : {990, 10}) {
        SCOPED_TRACE(startMs);
        Connected panel;
        TimerClock clock;
        clock.now = std::chrono::system_clock::time_point(std::chrono::seconds(1'715'940'000) +
                                                          milliseconds(startMs));
        panel.dlg.m_stream.SetWallClock(clock);
        constexpr int kMessages = 120;
        int due = 0;
        for (int i = 0; i < kMessages; ++i) {
            const int askedMs = panel.model.TimerPeriod(ID_REFRESH_TIMER);
            ASSERT_GT(askedMs, 0);
            clock.now += milliseconds(std::max(1, askedMs * 95 / 100 + lateMs[i % 12]));
            const std::size_t polls = panel.Polls();
            const int counter = panel.dlg.m_nTick;
            panel.Tick(1);
            if (panel.Polls() > polls) {
                ++due;
            } else {
                EXPECT_EQ(panel.dlg.m_nTick, counter) << "message " << i;
            }
        }
        const history::SampleHistory& samples = panel.dlg.m_stream.History();
        ASSERT_EQ(samples.Size(), static_cast<std::size_t>(due));
        EXPECT_GE(due, kMessages * 9 / 10) << "early messages only are put off";
        for (std::size_t i = 1; i < samples.Size(); ++i) {
            EXPECT_LT(std::chrono::floor<std::chrono::seconds>(samples[i - 1].time),
                      std::chrono::floor<std::chrono::seconds>(samples[i].time))
                << "samples " << i - 1 << " and " << i;
        }
        EXPECT_EQ(panel.sound.played.size(), static_cast<std::size_t>(due / 3));
    }
}

}  // namespace
}  // namespace pelmar
