// A past record opened from the panel's menu on the Win32 window, under Wine: the open dialog
// answered through its seam, each record in a chart window of its own titled after its file,
// owned by the panel and closed alone; a file read in part or refused said in one box; the
// meter sent nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/record_texts.h"
#include "panel/control_ids.h"
#include "panel/panel_menu.h"
#include "platform/win32/utf16_text.h"
#include "window_rig.h"

namespace pelmar {
namespace {

// The path the open dialog answers with: a function pointer has no context of its own.
std::string g_chosen;
std::string ChooseForTheTest(HWND) {
    return g_chosen;
}

// A record in the temporary folder, removed when the test ends.
class TempRecord {
public:
    TempRecord(const wchar_t* name, const std::string& text) {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        m_path = std::wstring(folder) + name;
        HANDLE file = CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }
    ~TempRecord() { DeleteFileW(m_path.c_str()); }
    std::string Utf8Path() const { return Utf8(m_path); }

private:
    std::wstring m_path;
};

std::string Lines(int count) {
    std::string text = "time,serial,kind,mode,value,unit,threshold,alarm,background\r\n";
    for (int i = 0; i < count; ++i) {
        text += "2027-01-05T10:00:" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                "+00:00,7,4,1,0.1" + std::to_string(i) + ",мкЗв/ч,0.3,0,0.1\r\n";
    }
    return text;
}

struct ViewRig : WindowRig {
    ViewRig() {
        window.SetRecordChooser(&ChooseForTheTest);
        EXPECT_TRUE(Open());
        window.KillTimer(ID_REFRESH_TIMER);  // only the test ticks
    }
    void OpenRecord(const std::string& path) {
        g_chosen = path;
        dialog->OnNotify(Notification::Command, IDM_OPEN_RECORD);
        Pump();
    }
};

TEST(Win32RecordView, EachRecordOpensInAChartWindowOfItsOwn) {
    ViewRig rig;
    TempRecord first(L"pelmar-view-a.csv", Lines(30));
    TempRecord second(L"pelmar-view-b.csv", Lines(5));
    const std::vector<std::string> before = rig.Commands();
    rig.OpenRecord(first.Utf8Path());
    rig.OpenRecord(second.Utf8Path());
    ASSERT_EQ(rig.window.RecordViews().size(), 2u);
    HWND a = rig.window.RecordViews()[0]->Window().Handle();
    HWND b = rig.window.RecordViews()[1]->Window().Handle();
    EXPECT_EQ(WindowTextOf(a), L"График — pelmar-view-a.csv");
    EXPECT_EQ(WindowTextOf(b), L"График — pelmar-view-b.csv");
    EXPECT_EQ(GetWindow(a, GW_OWNER), rig.window.Handle());
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_EQ(rig.window.RecordViews()[0]->Window().Layout().figures.count, 30u)
        << "the record's samples drawn";
    EXPECT_EQ(rig.window.Chart(), nullptr) << "the panel's own chart is another";
    EXPECT_EQ(rig.Commands(), before) << "nothing reaches the meter";

    // Escape on the first closes it alone; it is let go at the next message.
    PostMessageW(a, WM_KEYDOWN, VK_ESCAPE, 0);
    rig.Pump();
    PostMessageW(rig.window.Handle(), WM_NULL, 0, 0);
    rig.Pump();
    ASSERT_EQ(rig.window.RecordViews().size(), 1u);
    EXPECT_EQ(rig.window.RecordViews()[0]->Window().Handle(), b);
    EXPECT_FALSE(rig.window.Ended());
}

TEST(Win32RecordView, ACancelledDialogOpensNothing) {
    ViewRig rig;
    rig.OpenRecord("");
    EXPECT_TRUE(rig.window.RecordViews().empty());
}

TEST(Win32RecordView, BadLinesAndARefusalAreSaidInOneBox) {
    ViewRig rig;
    TempRecord bad(L"pelmar-view-bad.csv", Lines(3) + "x\r\n" + Lines(0).substr(1));
    TempRecord list(L"pelmar-view-list.txt", "Hello, this is my shopping list\r\n");
    {
        BoxAnswerer boxes(IDOK);
        rig.OpenRecord(bad.Utf8Path());
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text, Utf16(std::string(history::text::kRecordBadLines) + " 2 " +
                                              history::text::kRecordFirstBadLine + " 5)"));
    }
    EXPECT_EQ(rig.window.RecordViews().size(), 1u) << "the rest is shown";
    {
        BoxAnswerer boxes(IDOK);
        rig.OpenRecord(list.Utf8Path());
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text, Utf16(history::text::kRecordNoHeader));
    }
    EXPECT_EQ(rig.window.RecordViews().size(), 1u) << "no window for a file that is no record";
}

TEST(Win32RecordView, ThePanelsExitClosesItsRecords) {
    TempRecord record(L"pelmar-view-exit.csv", Lines(3));
    HWND view = nullptr;
    {
        ViewRig rig;
        rig.OpenRecord(record.Utf8Path());
        ASSERT_EQ(rig.window.RecordViews().size(), 1u);
        view = rig.window.RecordViews()[0]->Window().Handle();
        rig.window.Close();
        EXPECT_TRUE(rig.window.RecordViews().empty());
    }
    EXPECT_FALSE(IsWindow(view));
}

}  // namespace
}  // namespace pelmar
