// Dialog initialisation and the connect sequence over fake drives and the panel model.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"
#include "panel/testing/panel_model.h"
#include "panel/texts.h"
#include "support/panel_rig.h"
#include "support/test_data.h"

namespace pelmar {
namespace {

// A meter of the given kind that is free to be taken unless it says otherwise.
std::string Meter(int kind = 3, int pcLink = 0) {
    return StatusRecord::Full()
        .Set('y', std::to_string(kind))
        .Set('M', "1234")
        .Set('v', "9,12,22")
        .Set('Y', "2.05")
        .Set('l', std::to_string(pcLink))
        .Text();
}

// The bare rig with the connect tests' own views of what happened.
struct Rig : PanelRig {
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const ShownBox& box : model.Boxes()) texts.push_back(box.text);
        return texts;
    }
    // Command texts written to every letter, "E:l1" style, in letter order.
    std::vector<std::string> AllCommands() const {
        std::vector<std::string> all;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            for (const std::string& c : drives.CommandsWritten(letter)) {
                all.push_back(std::string(1, letter) + ":" + c);
            }
        }
        return all;
    }
    bool Touched(char letter) const {
        for (const DriveCall& call : drives.Calls()) {
            if (!call.target.empty() && call.target[0] == letter) return true;
        }
        return false;
    }
};

const std::vector<std::string> kNotFoundOnly{text::kNotFound};

// --- no meter to take

struct NoMeterCase {
    const char* name;
    void (*setUp)(FakeDrives&);
    std::vector<std::string> commands;  // what reached a meter all the same
};

// Parameters print as their names, so listed test names hold no build-dependent addresses.
void PrintTo(const NoMeterCase& c, std::ostream* os) {
    *os << c.name;
}

class NoMeter : public ::testing::TestWithParam<NoMeterCase> {};

TEST_P(NoMeter, SaysNotFoundAndEndsWithCancel) {
    Rig rig;
    GetParam().setUp(rig.drives);
    EXPECT_EQ(rig.dlg.OnInitDialog(), 1);

    EXPECT_EQ(rig.BoxTexts(), kNotFoundOnly);
    ASSERT_TRUE(rig.model.Ended());
    EXPECT_EQ(rig.model.Result(), kResultCancel);
    EXPECT_EQ(rig.AllCommands(), GetParam().commands);
    EXPECT_EQ(rig.model.Count(Op::SetCaption), 0u);
    EXPECT_EQ(rig.model.Count(Op::Enable), 0u);
    EXPECT_EQ(rig.model.Count(Op::SetTimer), 0u);
    EXPECT_EQ(rig.model.Count(Op::SetText), 0u) << "no refresh";
    EXPECT_EQ(rig.dlg.m_bLinkDown, 1);
    // The measurement fonts and the bar's range are set before the scan, meter or not.
    EXPECT_EQ(rig.model.Count(Op::SetFont), 3u);
    EXPECT_EQ(rig.model.Count(Op::SetRange, IDC_PROGRESS), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Connect, NoMeter,
    ::testing::Values(
        NoMeterCase{"NoDrivesAtAll", [](FakeDrives&) {}, {}},
        NoMeterCase{"RemovableDriveWithoutDataFile",
                    [](FakeDrives& d) { d.AddDrive('E', DriveKind::Removable); },
                    {}},
        NoMeterCase{"MeterOnFixedAndRemoteDrives",
                    [](FakeDrives& d) {
                        d.AddDrive('D', DriveKind::Fixed);
                        d.SetFile('D', "DATA.TXT", Meter());
                        d.AddDrive('F', DriveKind::Remote);
                        d.SetFile('F', "DATA.TXT", Meter());
                        d.AddDrive('G', DriveKind::Optical);
                        d.SetFile('G', "DATA.TXT", Meter());
                    },
                    {}},
        NoMeterCase{
            "OnlyMeterIsBusy", [](FakeDrives& d) { d.AddMeter('E', Meter(3, 1)); }, {"E:2"}},
        // An empty data file is no meter, not one of kind 0 and serial 0, and
        // its disk gets no command file.
        NoMeterCase{"OnlyDataFileIsEmpty",
                    [](FakeDrives& d) {
                        d.AddDrive('E', DriveKind::Removable);
                        d.SetFile('E', "DATA.TXT", "");
                    },
                    {}},
        NoMeterCase{"OnlyBlockHoldsNoKey", [](FakeDrives& d) { d.AddMeter('E', "\r\n12,Z"); }, {}},
        NoMeterCase{"OnlyAShoppingList",
                    [](FakeDrives& d) {
                        d.SetFile('E', "DATA.TXT", ReadTestData("link/shopping_list.txt"));
                    },
                    {}},
        // The meter is there, but its first read is cut short after a byte.
        NoMeterCase{"OnlyMeterReadsOneByteFirst",
                    [](FakeDrives& d) {
                        d.AddMeter('E', Meter(3, 0));
                        d.Fail('E', DriveOp::ReadBlock).Times(1).Moving(1);
                    },
                    {}}),
    [](const auto& test) { return std::string(test.param.name); });

// --- a meter is taken

TEST(Connect, TakesTheFirstFreeMeterInLetterOrderAndLeavesTheLaterOnesAlone) {
    Rig rig;
    rig.drives.AddMeter('E', Meter(3, 1));
    rig.drives.AddMeter('G', Meter(5, 0));
    rig.drives.AddMeter('K', Meter(6, 0));
    rig.dlg.OnInitDialog();

    EXPECT_TRUE(rig.BoxTexts().empty());
    EXPECT_FALSE(rig.model.Ended());
    EXPECT_EQ(rig.dlg.m_bLinkDown, 0);
    // The busy meter was polled once; the taken one got its link switched on between the
    // scan's poll and the first refresh.
    EXPECT_EQ(rig.AllCommands(), (std::vector<std::string>{"E:2", "G:2", "G:l1", "G:2"}));
    for (char letter = 'H'; letter <= 'Z'; ++letter) EXPECT_FALSE(rig.Touched(letter)) << letter;
    EXPECT_EQ(rig.model.Caption().rfind("KVELTA-5 ", 0), 0u) << rig.model.Caption();
}

TEST(Connect, RunsItsStepsInOrderAndStartsTheTimerLast) {
    Rig rig;
    rig.drives.AddMeter('D', Meter(5));
    rig.dlg.OnInitDialog();

    const std::vector<LoggedOp>& log = rig.model.Log();
    ASSERT_GE(log.size(), 10u);
    // Icons big then small, the fonts large, small, small, the bar's range then position.
    const std::vector<std::pair<Op, int>> opening{
        {Op::SetIcon, kWindowId},   {Op::SetIcon, kWindowId},      {Op::SetFont, IDC_VALUE},
        {Op::SetFont, IDC_AUX},     {Op::SetFont, IDC_VALUE_UNIT}, {Op::SetRange, IDC_PROGRESS},
        {Op::SetPos, IDC_PROGRESS},
    };
    for (std::size_t i = 0; i < opening.size(); ++i) {
        EXPECT_EQ(log[i].op, opening[i].first) << "op " << i;
        if (opening[i].second != kWindowId) {
            EXPECT_EQ(log[i].id, opening[i].second) << "op " << i;
        }
    }
    EXPECT_EQ(rig.model.Icon(true), rig.dlg.m_hIcon);
    EXPECT_EQ(rig.model.Icon(false), rig.dlg.m_hIcon);
    EXPECT_EQ(log[5].value, 0);  // range low; the model keeps the high end
    EXPECT_EQ(rig.model.Control(IDC_PROGRESS).rangeHigh, 100);

    const FontSpec& large = rig.model.Control(IDC_VALUE).font.value();
    const FontSpec& small = rig.model.Control(IDC_AUX).font.value();
    EXPECT_EQ(large.face, "Tahoma");
    EXPECT_EQ(large.pixelHeight, 86);
    EXPECT_EQ(large.weight, 700);
    EXPECT_EQ(small.face, "Tahoma");
    EXPECT_EQ(small.pixelHeight, 32);
    EXPECT_EQ(small.weight, 700);
    EXPECT_EQ(rig.model.Control(IDC_VALUE_UNIT).font->pixelHeight, 32);

    // Caption, then the kind's controls disabled, then the refresh's writes, then the timer.
    std::size_t caption = log.size(), disable = log.size(), firstText = log.size();
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].op == Op::SetCaption && caption == log.size()) caption = i;
        if (log[i].op == Op::Enable && disable == log.size()) disable = i;
        if (log[i].op == Op::SetText && firstText == log.size()) firstText = i;
    }
    EXPECT_LT(caption, disable);
    EXPECT_LT(disable, firstText);
    EXPECT_EQ(log.back().op, Op::SetTimer);
    EXPECT_EQ(log.back().id, ID_REFRESH_TIMER);
    EXPECT_EQ(rig.model.TimerPeriod(ID_REFRESH_TIMER), 1000);
    EXPECT_EQ(rig.model.Count(Op::SetTimer), 1u);
}

TEST(Connect, SeedsWantedValuesFromTheScanPollBeforeTheLinkWasSwitchedOn) {
    Rig rig;
    rig.drives.AddMeter('D', StatusRecord::Full().Set('S', "1").Set('O', "131").Text());
    // The meter changes its mode as soon as it hears "l1"; the seed must not see that.
    rig.drives.OnCommand('D', [&](const std::string& command) {
        if (command == "l1") {
            rig.drives.SetStatus('D', StatusRecord::Full().Set('S', "4").Set('l', "1").Text());
        }
    });
    rig.dlg.OnInitDialog();

    EXPECT_EQ(rig.dlg.m_nModeWanted, 1);
    EXPECT_EQ(rig.dlg.m_nSoundWanted, 131);
    EXPECT_EQ(rig.dlg.m_nMode, 4);  // the first refresh read the meter's answer
    EXPECT_EQ(rig.dlg.m_nTick, 0);
}

TEST(Connect, TitleShowsTheIdentityAndIsBuiltOnce) {
    Rig rig;
    rig.drives.AddMeter('D', Meter(3));
    rig.dlg.OnInitDialog();
    const std::string expected = "KVELTA-3 Номер 1234 Изготовлен  22/12/09 Версия ПО 2.05";
    EXPECT_EQ(rig.model.Caption(), expected);
    EXPECT_EQ(rig.dlg.m_strTitle, expected);

    rig.drives.SetStatus('D', StatusRecord::Full().Set('y', "6").Set('M', "77").Text());
    rig.dlg.OnTimer(ID_REFRESH_TIMER);
    EXPECT_EQ(rig.dlg.m_nSerial, 77);
    EXPECT_EQ(rig.model.Caption(), expected);
    EXPECT_EQ(rig.model.Count(Op::SetCaption), 1u);
}

// --- what each kind lacks, and where the focus lands

struct KindCase {
    int kind;
    std::vector<int> disabled;  // in the order they are disabled
    int focus;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "kind " << c.kind;
}

class KindControls : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindControls, DisablesWhatTheKindLacksAndFocusesTheFirstUsableControl) {
    FakeDrives drives;
    drives.AddMeter('D', Meter(GetParam().kind));
    PanelModel window;
    SilentSound sound;
    ModelHost host(window);
    CPelmarApp app(window, host, drives, sound);
    std::vector<int> disabledOrder;
    int focus = 0;
    host.loop = [&](CPelmarDlg&) {
        for (const LoggedOp& op : window.Log()) {
            if (op.op == Op::Enable && op.value == 0) disabledOrder.push_back(op.id);
        }
        focus = window.Focused();
        window.Click(IDCANCEL);
    };
    EXPECT_EQ(app.InitInstance(), kExitOperator);

    EXPECT_EQ(disabledOrder, GetParam().disabled);
    EXPECT_EQ(focus, GetParam().focus);
}

const std::vector<int> kKind1And7{IDC_VOICE,     IDC_LOG_INTERVAL, IDC_CLICKS,    IDC_BACKLIGHT,
                                  IDC_WRITE_LOG, IDC_CLEAR_LOG,    IDC_LOG_COUNT, IDC_HOUR,
                                  IDC_MINUTE,    IDC_DAY,          IDC_MONTH,     IDC_YEAR};

INSTANTIATE_TEST_SUITE_P(
    Connect, KindControls,
    ::testing::Values(KindCase{0, {}, IDC_WRITE_LOG}, KindCase{1, kKind1And7, IDC_MODE},
                      KindCase{2, {}, IDC_WRITE_LOG}, KindCase{4, {}, IDC_WRITE_LOG},
                      KindCase{5, {IDC_BACKLIGHT}, IDC_WRITE_LOG},
                      KindCase{6,
                               {IDC_LOG_INTERVAL, IDC_WRITE_LOG, IDC_BACKLIGHT, IDC_SUBTRACT_BG},
                               IDC_CLEAR_LOG},
                      KindCase{7, kKind1And7, IDC_MODE}, KindCase{9, {}, IDC_WRITE_LOG},
                      KindCase{-1, {}, IDC_WRITE_LOG}),
    [](const auto& test) {
        const int kind = test.param.kind;
        return kind < 0 ? "KindMinus" + std::to_string(-kind) : "Kind" + std::to_string(kind);
    });

TEST(Connect, KindOneKeepsTheClockButtonAndSeparatorsEnabled) {
    Rig rig;
    rig.drives.AddMeter('D', Meter(1));
    rig.dlg.OnInitDialog();
    for (int id : {IDC_SET_CLOCK, IDC_TIME_SEP, IDC_DATE_SEP1, IDC_DATE_SEP2, IDC_MODE,
                   IDC_THRESHOLD, IDCANCEL}) {
        EXPECT_TRUE(rig.model.Enabled(id)) << id;
    }
    EXPECT_FALSE(rig.model.Enabled(IDC_HOUR));
}

// --- failures during the connect

// The meter was found and its link failed: that is the one message; "not found" would
// misname the fault and cost the operator a second box for the same end.
TEST(Connect, FailedLinkSwitchShowsOneMessage) {
    Rig rig;
    rig.drives.AddMeter('D', Meter(3));
    // The scan's poll writes "2"; the next open of the command file is the one for "l1".
    rig.drives.Fail('D', DriveOp::OpenForWrite).After(1);
    rig.dlg.OnInitDialog();

    EXPECT_EQ(rig.BoxTexts(), (std::vector<std::string>{text::kLinkLost}));
    EXPECT_EQ(rig.model.Result(), kResultCancel);
    EXPECT_EQ(rig.AllCommands(), (std::vector<std::string>{"D:2"}));
    // The rest of the sequence ran on a dead link: the title and the kind's controls are
    // set, the refresh polled nothing.
    EXPECT_EQ(rig.model.Count(Op::SetCaption), 1u);
    EXPECT_EQ(rig.model.Count(Op::SetTimer), 1u);
    EXPECT_EQ(rig.dlg.m_bLinkDown, 1);
}

// "l1" may have reached the meter although its write failed: the closing commands still
// switch the link off, so the next start finds the meter free.
TEST(Connect, FailedLinkSwitchStillTriesTheClosingCommands) {
    Rig rig;
    rig.drives.AddMeter('D', Meter(3));
    rig.drives.Fail('D', DriveOp::WriteBlock).After(1).Times(1);
    rig.dlg.OnInitDialog();

    EXPECT_EQ(rig.BoxTexts(), (std::vector<std::string>{text::kLinkLost}));
    EXPECT_EQ(rig.AllCommands(), (std::vector<std::string>{"D:2", "D:Z", "D:l0", "D:a"}));
    EXPECT_EQ(rig.model.Result(), kResultCancel);
}

TEST(Connect, FailedPollDuringTheScanTakesNoLaterMeter) {
    Rig rig;
    rig.drives.AddMeter('D', Meter(3));
    rig.drives.AddMeter('E', Meter(3));
    // The probe opens the data file once; the poll's read is the second open.
    rig.drives.Fail('D', DriveOp::OpenForRead).After(1);
    rig.dlg.OnInitDialog();

    EXPECT_EQ(rig.BoxTexts(), (std::vector<std::string>{text::kLinkLost}));
    EXPECT_EQ(rig.model.Result(), kResultCancel);
    EXPECT_FALSE(rig.Touched('E'));
    // No closing commands: this panel never switched the meter's link on.
    EXPECT_EQ(rig.AllCommands(), (std::vector<std::string>{"D:2"}));
    EXPECT_EQ(rig.model.Count(Op::SetCaption), 0u);
    EXPECT_EQ(rig.model.Count(Op::SetTimer), 0u);
}

// --- the application object

// The exit status tells how the panel ended: the operator's exit, or no meter / a lost link.
TEST(Application, RunsOnePanelAndItsExitStatusTellsHowItEnded) {
    struct Case {
        const char* name;
        bool meter;
        std::function<void(FakeDrives&, PanelModel&, CPelmarDlg&)> run;  // while shown
        int status;
    };
    const Case cases[] = {
        {"no meter", false, nullptr, kExitNoLink},
        {"operator's exit", true,
         [](FakeDrives&, PanelModel& window, CPelmarDlg&) { window.Click(IDCANCEL); },
         kExitOperator},
        {"close box", true, [](FakeDrives&, PanelModel& window, CPelmarDlg&) { window.Close(); },
         kExitOperator},
        {"link lost on a tick", true,
         [](FakeDrives& drives, PanelModel&, CPelmarDlg& dlg) {
             drives.Fail('D', DriveOp::OpenForWrite);
             dlg.OnTimer(ID_REFRESH_TIMER);
         },
         kExitNoLink},
    };
    for (const Case& c : cases) {
        FakeDrives drives;
        if (c.meter) drives.AddMeter('D', Meter(3));
        PanelModel window;
        SilentSound sound;
        ModelHost host(window);
        bool loopRan = false;
        host.loop = [&](CPelmarDlg& dlg) {
            loopRan = true;
            if (c.run) c.run(drives, window, dlg);
        };
        CPelmarApp app(window, host, drives, sound);

        EXPECT_EQ(app.InitInstance(), c.status) << c.name;
        EXPECT_EQ(host.runs, 1) << c.name;
        EXPECT_EQ(host.initResult, 1) << c.name;
        // Without a meter the panel ends during initialisation and is never shown.
        EXPECT_EQ(loopRan, c.meter) << c.name;
        EXPECT_TRUE(window.Ended()) << c.name;
    }
}

}  // namespace
}  // namespace pelmar
