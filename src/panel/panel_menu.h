// The panel's menu: its items (the window shows them as a context menu, and on Windows in
// the system menu too), their identifiers and the key that opens the chart directly.
#pragma once

#include <string>
#include <vector>

namespace pelmar {

// Multiples of 16 below 0xF000, so they may also stand in a Windows system menu.
constexpr int IDM_ABOUTBOX = 0x0010;
constexpr int IDM_CHART = 0x0020;
constexpr int IDM_RECORD = 0x0030;
constexpr int IDM_OPEN_RECORD = 0x0040;

// F2 is the chart item's key: the window reports it as that item's Command.
constexpr int kChartItemKey = IDM_CHART;

struct MenuItem {
    int id;
    std::string text;
    bool checkable;
    bool checked;
    bool enabled;
    // The key that does the same from the panel, shown beside the text; empty for none.
    std::string key;
};

// What the panel opens beside itself; the window layer supplies it. Each call returns at
// once but ShowAbout, which is modal like any message box.
class SideWindows {
public:
    virtual ~SideWindows() = default;
    // Opens the chart, or brings it to the front when it is open.
    virtual void OpenChart() = 0;
    virtual void ShowAbout(const std::string& title, const std::string& text) = 0;
    // Asks for a record file and opens it in a chart window of its own, or says in a box why
    // it cannot; nothing reaches the meter. Each call may open one more.
    virtual void OpenRecordView() = 0;
};

}  // namespace pelmar
