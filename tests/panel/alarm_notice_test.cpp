// The desktop's notifications of the alarm over the panel model: onset and end from the good
// polls of the ticks, only while the panel is not the active window, nothing for the alarm
// the meter had when taken, for a failed poll or after the exit action began; and their
// texts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "panel/alarm_notice.h"
#include "panel/control_ids.h"
#include "support/panel_rig.h"
#include "support/recording_notifier.h"

namespace pelmar {
namespace {

StatusRecord WithBits(int bits) {
    return StatusRecord::Full().Set('h', std::to_string(bits));
}

// What happens between two looks at the notifier: a tick polling these status bits, with the
// panel active or not; the same with the poll failing; or the operator's exit.
struct Step {
    enum Kind { Tick, FailedTick, Exit } kind = Tick;
    int bits = 0;
    bool active = false;
};

constexpr Step Poll(int bits) {
    return {Step::Tick, bits, false};
}
constexpr Step PollWhileActive(int bits) {
    return {Step::Tick, bits, true};
}
constexpr Step PollFails(int bits) {
    return {Step::FailedTick, bits, false};
}
constexpr Step ExitAction() {
    return {Step::Exit, 0, false};
}

struct SequenceCase {
    const char* name;
    int bitsAtConnect;
    std::vector<Step> steps;
    std::vector<std::string> told;  // the notifier's calls, in order
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class AlarmSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(AlarmSequence, TellsOnsetsAndEndsOfGoodPollsOnly) {
    PanelRig panel;
    RecordingNotifier notifier;
    panel.dlg.SetAlarmNotifier(notifier);
    ASSERT_TRUE(panel.Start(WithBits(GetParam().bitsAtConnect)));
    for (const Step& step : GetParam().steps) {
        notifier.active = step.active;
        panel.Serve(WithBits(step.bits));
        switch (step.kind) {
            case Step::Tick:
                // Also after the dialog has ended: a tick that slipped through says nothing.
                panel.dlg.OnTimer(ID_REFRESH_TIMER);
                break;
            case Step::FailedTick:
                panel.drives.Fail(PanelRig::kLetter, DriveOp::OpenForRead);
                panel.dlg.OnTimer(ID_REFRESH_TIMER);
                break;
            case Step::Exit:
                ASSERT_TRUE(panel.model.Click(IDCANCEL));
                break;
        }
    }
    EXPECT_EQ(notifier.What(), GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(
    AlarmNotice, AlarmSequence,
    ::testing::Values(
        SequenceCase{"NoAlarmTellsNothing", 0, {Poll(0), Poll(0), Poll(2), Poll(0)}, {}},
        SequenceCase{"OnsetOnceWhileItLasts", 0, {Poll(0), Poll(1), Poll(1), Poll(1)}, {"onset"}},
        SequenceCase{"OnsetThenEnd", 0, {Poll(1), Poll(1), Poll(0), Poll(0)}, {"onset", "ended"}},
        SequenceCase{"OnsetOnTheFirstTick", 0, {Poll(1)}, {"onset"}},
        SequenceCase{
            "BitZeroAmongOthers", 0, {Poll(6), Poll(7), Poll(-1), Poll(6)}, {"onset", "ended"}},
        SequenceCase{"OtherBitsAreNoAlarm", 0, {Poll(2), Poll(0x80), Poll(-2)}, {}},
        SequenceCase{"FlickerAcrossPollsTellsEachOnset",
                     0,
                     {Poll(1), Poll(0), Poll(1), Poll(0), Poll(1)},
                     {"onset", "ended", "onset", "ended", "onset"}},
        SequenceCase{"AlarmAtConnectWaitsForTheNextOnset",
                     1,
                     {Poll(1), Poll(1), Poll(0), Poll(1)},
                     {"onset"}},
        SequenceCase{"AlarmAtConnectThatEndsTellsNoEnd", 1, {Poll(1), Poll(0), Poll(0)}, {}},
        SequenceCase{"OnsetWhileActiveTellsNothing", 0, {PollWhileActive(1), Poll(1), Poll(0)}, {}},
        SequenceCase{"EndSeenAtThePanelWithdraws",
                     0,
                     {Poll(1), PollWhileActive(1), PollWhileActive(0)},
                     {"onset", "withdraw"}},
        SequenceCase{"OnsetWhileActiveThenOneAway",
                     0,
                     {PollWhileActive(1), PollWhileActive(0), Poll(1)},
                     {"onset"}},
        SequenceCase{"FailedPollBeforeAnAlarmTellsNothing", 0, {Poll(0), PollFails(1)}, {}},
        SequenceCase{
            "FailedPollInAnAlarmTellsNoEnd", 0, {Poll(1), PollFails(0), Poll(0)}, {"onset"}},
        SequenceCase{"ExitDuringAnAlarmWithdrawsAndTellsNoMore",
                     0,
                     {Poll(1), ExitAction(), Poll(0), Poll(1)},
                     {"onset", "withdraw"}},
        SequenceCase{"ExitBeforeAnAlarmTellsNothingAfter",
                     0,
                     {Poll(0), ExitAction(), Poll(1)},
                     {"withdraw"}}),
    [](const auto& test) { return std::string(test.param.name); });

// The operator's actions poll too: an onset they show is the panel's, seen by the operator.
TEST(AlarmNotice, OnsetSeenByAnOperatorActionIsNotToldAgainByTheTick) {
    PanelRig panel;
    RecordingNotifier notifier;
    panel.dlg.SetAlarmNotifier(notifier);
    ASSERT_TRUE(panel.Start(WithBits(0)));
    panel.Serve(WithBits(1));
    notifier.active = true;
    ASSERT_TRUE(panel.model.Click(IDC_CLICKS));
    notifier.active = false;
    ASSERT_TRUE(panel.Tick());
    EXPECT_EQ(notifier.What(), std::vector<std::string>{});
}

TEST(AlarmNotice, WithoutANotifierTheTickRunsAsBefore) {
    PanelRig panel;
    ASSERT_TRUE(panel.Start(WithBits(0)));
    panel.Serve(WithBits(1));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(panel.Tick());
    EXPECT_EQ(panel.sound.played.size(), 1u) << "the alarm sounds on the third tick";
}

// The panel's end, however it came, takes away what was told: the operator's exit and a
// lost link alike, through the application's run.
TEST(AlarmNotice, PanelEndWithdrawsAfterALostLink) {
    PanelModel model;
    FakeDrives drives;
    SilentSound sound;
    ModelHost host(model);
    RecordingNotifier notifier;
    drives.AddMeter(PanelRig::kLetter, WithBits(0).Text());
    host.loop = [&](CPelmarDlg& dlg) {
        drives.SetStatus(PanelRig::kLetter, WithBits(1).Text());
        dlg.OnTimer(ID_REFRESH_TIMER);
        drives.Fail(PanelRig::kLetter, DriveOp::OpenForRead);
        dlg.OnTimer(ID_REFRESH_TIMER);
    };
    CPelmarApp app(model, host, drives, sound);
    app.SetAlarmNotifier(notifier);
    EXPECT_EQ(app.InitInstance(), kExitNoLink);
    EXPECT_EQ(notifier.What(), (std::vector<std::string>{"onset", "withdraw"}));
}

struct TextCase {
    const char* name;
    StatusRecord status;
    std::string onsetTitle;
    std::string endedTitle;
    std::string body;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class AlarmTexts : public ::testing::TestWithParam<TextCase> {};

// The reading and the threshold as the panel shows them, the reading without the readout's
// padding; the meter named as the window title names it.
TEST_P(AlarmTexts, NameTheAlarmTheMeterTheReadingAndTheThreshold) {
    PanelRig panel;
    ASSERT_TRUE(panel.Connect(GetParam().status));
    const AlarmNoticeText onset = AlarmOnsetText(panel.dlg);
    const AlarmNoticeText ended = AlarmEndedText(panel.dlg);
    EXPECT_EQ(onset.title, GetParam().onsetTitle);
    EXPECT_EQ(ended.title, GetParam().endedTitle);
    EXPECT_EQ(onset.body, GetParam().body);
    EXPECT_EQ(ended.body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    AlarmNotice, AlarmTexts,
    ::testing::Values(
        TextCase{"Gamma", StatusRecord::Full().Set('d', "0.45"), "Тревога: KVELTA-4 Номер 12345",
                 "Тревога окончена: KVELTA-4 Номер 12345",
                 "Показание 0.45 мкЗв/ч, порог 0.30 мкЗв/ч"},
        TextCase{"GammaThreeDigitsUnpadded", StatusRecord::Full().Set('d', "150"),
                 "Тревога: KVELTA-4 Номер 12345", "Тревога окончена: KVELTA-4 Номер 12345",
                 "Показание 150 мкЗв/ч, порог 0.30 мкЗв/ч"},
        TextCase{"GammaInTheNextUnit", StatusRecord::Full().Set('d', "12340"),
                 "Тревога: KVELTA-4 Номер 12345", "Тревога окончена: KVELTA-4 Номер 12345",
                 "Показание 12.3 мЗв/ч, порог 0.30 мкЗв/ч"},
        TextCase{"Dose", StatusRecord::Full().Set('S', "2").Set('b', "5000"),
                 "Тревога: KVELTA-4 Номер 12345", "Тревога окончена: KVELTA-4 Номер 12345",
                 "Показание 5.00 мЗв, порог 1000 мкЗв"},
        TextCase{"SearchPerMinute", StatusRecord::Full().Set('S', "0").Set('c', "2.5"),
                 "Тревога: KVELTA-4 Номер 12345", "Тревога окончена: KVELTA-4 Номер 12345",
                 "Показание 150 1/мин, порог 900 1/мин"},
        TextCase{"Beta", StatusRecord::Full().Set('S', "4"), "Тревога: KVELTA-4 Номер 12345",
                 "Тревога окончена: KVELTA-4 Номер 12345",
                 "Показание 4 1/мин*см2, порог 200 1/мин*см2"},
        TextCase{"ModeWithoutAReading", StatusRecord::Full().Set('S', "9"),
                 "Тревога: KVELTA-4 Номер 12345", "Тревога окончена: KVELTA-4 Номер 12345", ""},
        TextCase{"KindOutsideTheTable", StatusRecord::Full().Set('y', "12").Set('M', "-1"),
                 "Тревога: Номер 4294967295", "Тревога окончена: Номер 4294967295",
                 "Показание 0.11 мкЗв/ч, порог 0.30 мкЗв/ч"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pelmar
