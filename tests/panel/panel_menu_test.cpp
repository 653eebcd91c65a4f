// The panel's menu: its four items, the chart and the About box opened through the side
// windows, the About box's text, and the record item, disabled while no record can be kept.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "panel/panel_menu.h"
#include "panel/record_file.h"
#include "panel/texts.h"
#include "support/panel_rig.h"

namespace pelmar {
namespace {

// Records what the dialog asks of its side windows, as two counters and the title and text of each
// About box. The tests hand this recorder to a dialog, send menu ids through OnNotify, and then
// read the recorder together with the model log and the blocks or commands written to the meter's
// drive, which shows both what an item did and what it left alone. MenuRig supplies a started
// panel with the recorder in place, and AnyFile stands in for the platform's files where a record
// has to run.
struct SideWindowsSeen : SideWindows {
    void OpenChart() override { ++charts; }
    void OpenRecordView() override { ++recordViews; }
    void ShowAbout(const std::string& title, const std::string& text) override {
        abouts.push_back({title, text});
    }
    int charts = 0;
    int recordViews = 0;
    std::vector<std::pair<std::string, std::string>> abouts;
};

// Files that take every line and keep none.
class AnyFile : public RecordFiles {
public:
    // Both arguments are ignored and every open succeeds, so a test can name any path without a
    // file appearing on the disk.
    OpenedRecordFile Open(const std::string&, const std::string&) override {
        OpenedRecordFile opened;
        opened.endsWithNewline = true;
        opened.file = std::make_unique<Sink>();
        return opened;
    }
    // The test that uses these files passes its own path to Start, so no choice has to be made
    // here.
    std::string Choose(const std::string&) override { return {}; }

private:
    // Reports neither a failed write nor a changed path, so a record once started keeps running
    // until the test stops it.
    struct Sink : RecordFile {
        bool Append(const std::string&, std::string&) override { return true; }
        RecordPathState PathState() override { return RecordPathState::Same; }
    };
};

TEST(PanelMenu, FourItemsTheRecordOneACheckItem) {
    PanelRig rig;
    const std::vector<MenuItem> items = rig.dlg.PanelMenu();
    // An assertion that stops the test, since the lines below index the items up to 3.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].id, IDM_CHART);
    EXPECT_EQ(items[0].text, "График…");
    EXPECT_EQ(items[0].key, "F2") << "the menu shows the key that opens the chart";
    EXPECT_FALSE(items[0].checkable);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(items[1].id, IDM_RECORD);
    EXPECT_EQ(items[1].text, "Записывать в файл…");
    EXPECT_TRUE(items[1].checkable);
    EXPECT_FALSE(items[1].checked);
    EXPECT_FALSE(items[1].enabled) << "no platform files, no record";
    EXPECT_EQ(items[2].id, IDM_OPEN_RECORD);
    EXPECT_EQ(items[2].text, "Открыть запись…");
    EXPECT_FALSE(items[2].checkable);
    EXPECT_TRUE(items[2].enabled) << "a past record needs no meter";
    EXPECT_EQ(items[3].id, IDM_ABOUTBOX);
    EXPECT_EQ(items[3].text, "О программе…");
    EXPECT_TRUE(items[3].enabled);
    EXPECT_EQ(items[1].key, "");
    EXPECT_EQ(items[2].key, "");
    EXPECT_EQ(items[3].key, "");
    // Each may stand in a Windows system menu too.
    for (const MenuItem& item : items) {
        // Windows uses the low four bits of a system command id itself, so an item's id must have
        // them clear: 0x0010 stays 0x0010 under the mask and passes, while 0x0011 becomes 0x0010
        // and fails. The system's own commands, such as SC_SIZE, start at 0xF000, hence the upper
        // bound.
        EXPECT_EQ(item.id & 0xFFF0, item.id);
        EXPECT_LT(item.id, 0xF000);
    }
}

struct MenuRig : PanelRig {
    MenuRig() {
        dlg.SetSideWindows(side);
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // GoogleTest does not allow that in a constructor. A failed start is still reported, but
        // the test body goes on.
        EXPECT_TRUE(Start());  // connected, titled, ticking
        // Starting writes to the panel too; with the log cleared, an empty one later means that
        // the menu item changed nothing. The drive's log is kept, so tests compare its size before
        // and after.
        model.ClearLog();
    }
    SideWindowsSeen side;
};

TEST(PanelMenu, ChartItemOpensTheChartAndTouchesNothingElse) {
    MenuRig rig;
    const std::size_t commands = rig.drives.CommandsWritten(PanelRig::kLetter).size();
    EXPECT_TRUE(rig.dlg.OnNotify(Notification::Command, IDM_CHART));
    // The item's key arrives under an id of its own, and both ids must end in OpenChart, which
    // makes the count 2.
    EXPECT_TRUE(rig.dlg.OnNotify(Notification::Command, kChartItemKey));
    EXPECT_EQ(rig.side.charts, 2);
    EXPECT_TRUE(rig.model.Log().empty());
    EXPECT_EQ(rig.drives.CommandsWritten(PanelRig::kLetter).size(), commands);
}

// Without a meter as with one: the side windows are asked, the meter is sent nothing and the
// panel's controls stay as they were.
TEST(PanelMenu, OpenRecordItemAsksTheSideWindowsWithOrWithoutAMeter) {
    PanelRig bare;
    SideWindowsSeen alone;
    bare.dlg.SetSideWindows(alone);
    EXPECT_TRUE(bare.dlg.OnNotify(Notification::Command, IDM_OPEN_RECORD));
    EXPECT_EQ(alone.recordViews, 1);
    EXPECT_TRUE(bare.model.Log().empty());

    MenuRig rig;
    // Starting the panel has already written to the meter, so the test compares counts instead of
    // expecting none.
    const std::size_t blocks = rig.drives.BlocksWritten(PanelRig::kLetter).size();
    EXPECT_TRUE(rig.dlg.OnNotify(Notification::Command, IDM_OPEN_RECORD));
    EXPECT_TRUE(rig.dlg.OnNotify(Notification::Command, IDM_OPEN_RECORD));
    EXPECT_EQ(rig.side.recordViews, 2) << "each asks for one more";
    EXPECT_EQ(rig.side.charts, 0);
    EXPECT_TRUE(rig.model.Log().empty());
    EXPECT_EQ(rig.drives.BlocksWritten(PanelRig::kLetter).size(), blocks);
}

TEST(PanelMenu, AboutBoxNamesProgramVersionLicenceMeterAndRecord) {
    MenuRig rig;
    EXPECT_TRUE(rig.dlg.OnNotify(Notification::Command, IDM_ABOUTBOX));
    ASSERT_EQ(rig.side.abouts.size(), 1u);
    const auto& [title, text] = rig.side.abouts[0];
    EXPECT_EQ(title, "О программе");
    // Checks the shape of the version and not its value, so a new release does not break the test:
    // "pelmar 1.10.0" followed by a line break matches, "pelmar 1.10" does not. The anchor also
    // requires it to open the text.
    EXPECT_TRUE(std::regex_search(text, std::regex("^pelmar [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << text;
    EXPECT_NE(text.find("Лицензия: MIT"), std::string::npos);
    // With an empty title the next search would look for the bare label and could pass without any
    // meter being named.
    ASSERT_FALSE(rig.dlg.m_strTitle.empty());
    EXPECT_NE(text.find("Прибор: " + rig.dlg.m_strTitle + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Запись в файл: не ведётся"), std::string::npos) << text;
    EXPECT_TRUE(rig.model.Log().empty()) << "the About box is not a panel message box";
}

TEST(PanelMenu, AboutBoxWithoutAMeterSaysNoneIsConnected) {
    PanelRig rig;
    SideWindowsSeen side;
    rig.dlg.SetSideWindows(side);
    rig.dlg.OnAboutItem();
    ASSERT_EQ(side.abouts.size(), 1u);
    EXPECT_NE(side.abouts[0].second.find("Прибор: не подключён\n"), std::string::npos);
}

TEST(PanelMenu, RecordItemDoesNothingWithoutThePlatformsFiles) {
    // Meter and side windows are both in place and KeepRecord has not been called, so the absent
    // files are the one thing that holds the item back.
    MenuRig rig;
    const std::size_t commands = rig.drives.CommandsWritten(PanelRig::kLetter).size();
    // True means that the id has an entry in the message map, not that something was done.
    EXPECT_TRUE(rig.dlg.OnNotify(Notification::Command, IDM_RECORD));
    EXPECT_TRUE(rig.model.Log().empty());
    EXPECT_EQ(rig.side.charts, 0);
    EXPECT_TRUE(rig.side.abouts.empty());
    EXPECT_EQ(rig.drives.CommandsWritten(PanelRig::kLetter).size(), commands);
    EXPECT_FALSE(rig.dlg.IsRecording());
}

// The record item shows the record's state, and the About box says where it goes.
TEST(PanelMenu, RecordItemAndAboutBoxFollowTheRecord) {
    MenuRig rig;
    AnyFile files;
    rig.KeepRecord(files);
    // The menu is fetched anew at each step, because the flags in a list already returned do not
    // follow the record.
    EXPECT_TRUE(rig.dlg.PanelMenu()[1].enabled);
    EXPECT_FALSE(rig.dlg.PanelMenu()[1].checked);
    // Started directly on the record, past the menu item and its choice of a file, so the path
    // that the About box must show is known.
    ASSERT_TRUE(rig.record->Start("/home/op/pelmar-1.csv"));
    EXPECT_TRUE(rig.dlg.PanelMenu()[1].checked);
    rig.dlg.OnAboutItem();
    ASSERT_EQ(rig.side.abouts.size(), 1u);
    EXPECT_NE(rig.side.abouts[0].second.find("Запись в файл: /home/op/pelmar-1.csv"),
              std::string::npos)
        << rig.side.abouts[0].second;
    // The check item unchecked stops the record.
    EXPECT_TRUE(rig.dlg.OnNotify(Notification::Command, IDM_RECORD));
    EXPECT_FALSE(rig.dlg.IsRecording());
    EXPECT_FALSE(rig.dlg.PanelMenu()[1].checked);
}

TEST(PanelMenu, WithoutSideWindowsTheItemsDoNothing) {
    PanelRig rig;
    // The meter is attached but SetSideWindows is not called, so each handler runs with no window
    // to ask and must return without ending the panel.
    ASSERT_TRUE(rig.Attach());
    EXPECT_TRUE(rig.dlg.OnNotify(Notification::Command, IDM_CHART));
    EXPECT_TRUE(rig.dlg.OnNotify(Notification::Command, IDM_ABOUTBOX));
    EXPECT_TRUE(rig.dlg.OnNotify(Notification::Command, IDM_OPEN_RECORD));
    EXPECT_FALSE(rig.model.Ended());
}

}  // namespace
}  // namespace pelmar
