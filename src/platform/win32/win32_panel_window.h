// The real panel window on Windows: a dialog made from the program's resource 102 that
// carries out the panel operations on the standard controls, runs the modal loop and hands
// clicks, picks, focus changes, keys, the close box and timer ticks to CPelmarDlg.
#pragma once

#include "platform/win32/windows_api.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/cpelmar_app.h"
#include "app/modal_run.h"
#include "panel/panel_menu.h"
#include "panel/panel_window.h"
#include "platform/win32/gdi_font.h"
#include "platform/win32/win32_accessible_names.h"
#include "platform/win32/win32_chart_window.h"
#include "platform/win32/win32_control_api.h"
#include "platform/win32/win32_menu_drawing.h"
#include "platform/win32/win32_record_view.h"
#include "res/dialog_template.h"

namespace pelmar {

class Win32PanelWindow : public PanelWindow,
                         public ModalHost,
                         public ModalWindow,
                         public SideWindows {
public:
    // `module` holds the dialog resource and icon 128; `tmpl` is the data that resource was
    // made from, which tells each control's kind and its accessible name; `accessibility`
    // reaches the service that gives the controls those names; `controls` the calls that
    // change and read the controls.
    explicit Win32PanelWindow(HINSTANCE module, const DialogTemplate& tmpl = PanelTemplate(),
                              const Win32AccessibilityApi& accessibility = SystemAccessibilityApi(),
                              const Win32ControlApi& controls = SystemControlApi());
    ~Win32PanelWindow() override;
    Win32PanelWindow(const Win32PanelWindow&) = delete;
    Win32PanelWindow& operator=(const Win32PanelWindow&) = delete;

    // The modal run in its steps, for callers that pump the messages themselves. Open runs
    // app/'s OpenModal: the window made from the template, hidden, OnInitDialog and, unless
    // that ended the dialog, the window centred, named, activated and the focus on the
    // first tab stop; false when the window could not be made.
    bool Open(CPelmarDlg& dialog);
    // One queued message as the modal loop handles it: Enter and Escape are offered to
    // PreTranslateMessage, then the dialog manager takes its keys, then the window.
    void Process(MSG& msg);
    // Every message queued now; stops early once the dialog has ended.
    void PumpPending();
    // Runs the loop until the dialog ends; a WM_QUIT ends it too and is queued again.
    int RunLoop() override;
    // The timers stop and the window goes away.
    void Close();
    bool Ended() const override { return m_run.Ended(); }
    int Result() const override { return m_run.Result(); }

    HWND Handle() const { return m_hwnd; }
    // What a pixel height at 96 DPI becomes in this dialog: the system's DPI over 96, times
    // the share of the template's font left where the dialog had to be made smaller to fit
    // the work area.
    int ScaledPixels(int pixels96) const {
        return MulDiv(pixels96, m_fontScale.first, m_fontScale.second);
    }
    // The control of an identifier, or nullptr; the unnamed label is not reachable.
    HWND Item(int id) const;
    // The exit action, as the close box runs it.
    void RequestExit();
    // The session is ending: the exit action at once, before the system may end the
    // program, then every open message box closed as No or OK; no box opens after it.
    void RequestStop();

    // PanelWindow
    void SetText(int id, const std::string& text) override;
    std::string GetText(int id) override;
    void SetCaption(const std::string& text) override;
    void Show(int id, bool show) override;
    void Enable(int id, bool enable) override;
    void SetFont(int id, const FontSpec& font) override;
    void SetCheck(int id, bool checked) override;
    bool IsChecked(int id) override;
    void ResetList(int id) override;
    void InsertItem(int id, int index, const std::string& text) override;
    void SelectItem(int id, int index) override;
    int SelectedItem(int id) override;
    void SetRange(int id, int low, int high) override;
    void SetPos(int id, int pos) override;
    void SetFocus(int id) override;
    void ShowAlarm(int id, bool alarm) override;
    void MessageBox(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void SetIcon(const IconImage& icon, bool big) override;
    void SetTimer(int timerId, int periodMs) override;
    void KillTimer(int timerId) override;
    void EndDialog(int result) override;

    // ModalHost: app/'s modal run over this window's primitives.
    int DoModal(CPelmarDlg& dialog) override;

    // ModalWindow, win32_modal_run.cpp
    bool CreateHidden(CPelmarDlg& dialog) override;
    bool CanTakeFocus(int id) const override;
    void FocusFirst(int id) override;
    void CentreOnScreen() override;
    void ShowActive() override;
    void Finish() override { Close(); }

    // SideWindows, win32_side_windows.cpp: the chart (one, made when first opened) and the
    // About box.
    void OpenChart() override;
    void ShowAbout(const std::string& title, const std::string& text) override;
    // A record chosen in the open dialog, in a chart window of its own; a file refused or
    // read in part is said in a message box.
    void OpenRecordView() override;
    // Who chooses the record to open: the system's open dialog unless a test answers for it.
    using RecordChooser = std::string (*)(HWND owner);
    void SetRecordChooser(RecordChooser choose) { m_chooseRecord = choose; }
    // The records' chart windows open now, oldest first.
    const std::vector<std::unique_ptr<Win32RecordView>>& RecordViews() const {
        return m_recordViews;
    }
    // The chart window once opened, else nullptr.
    Win32ChartWindow* Chart() const { return m_chart.get(); }
    // win32_side_windows.cpp: the panel's menu at a point of the screen (the right button,
    // Shift+F10, the Menu key); the item chosen goes to the message map.
    void ShowPanelMenu(POINT screen);
    // How the menu is tracked: the system's TrackPopupMenu unless a test looks at the menu
    // and picks an item itself. Returns the chosen item, 0 for none.
    using MenuTracker = int (*)(HMENU menu, POINT screen, HWND owner);
    void SetMenuTracker(MenuTracker track) { m_trackMenu = track; }

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCommand(int id, int code);
    bool PaintMinimised();
    // WM_CHANGEUISTATE: true when handled here, so the focus rectangles are never hidden.
    bool KeepFocusShown(WPARAM wParam);
    // The text colour of a control in the alarm colour; 0 when it is drawn as usual.
    INT_PTR ColourControl(HDC dc, HWND control);
    bool OfferKey(const MSG& msg);
    // win32_side_windows.cpp: F2, Shift+F10 and the Menu key on the panel; the three items in
    // the system menu, their state before it opens and their commands.
    bool OfferMenuKey(const MSG& msg);
    void AddSystemMenuItems();
    void UpdateSystemMenu(HMENU menu);
    bool OnSystemCommand(WPARAM command);
    POINT MenuPointForKeyboard() const;
    // WM_MEASUREITEM and WM_DRAWITEM of the menus' items, in the panel's own font: false for
    // anything that is not one of them.
    bool MeasureMenuItem(MEASUREITEMSTRUCT& measure) const;
    bool DrawMenuItem(const DRAWITEMSTRUCT& draw) const;
    void DetachChart();
    // A record's chart window's keys; the closed ones are let go first, outside their own
    // messages.
    bool ProcessRecordViews(MSG& msg);
    bool FocusedListIsOpen() const;
    bool Create(const std::vector<unsigned char>& tmpl);
    void FitWorkArea(std::vector<unsigned char>& tmpl);
    // The work area of the panel's monitor.
    bool WorkArea(RECT& area) const;
    // Moves the focus off the controls onto the panel itself, so that the field holding it
    // is left (and commits) while no other control takes it.
    void ParkFocus();
    void Notify(Notification code, int id);
    bool Live() const { return m_run.Live() && m_hwnd != nullptr; }
    int RunBox(UINT style, const std::string& text);
    // The message boxes of this thread, each ended as No where it has that button, else OK.
    void CloseOpenBoxes();
    const ControlTemplate* TemplateOf(int id) const;
    // What the program last asked of a control, so that an operation asking it again
    // leaves the control alone: every call would repaint it or ask the server. What the
    // operator can change (an edit's text, a check box) is forgotten when he changes it.
    struct ShownState {
        std::optional<std::wstring> text;
        std::optional<bool> visible;
        std::optional<bool> enabled;
        std::optional<bool> checked;
        HFONT font = nullptr;
        std::optional<std::pair<int, int>> range;
        std::optional<int> pos;
    };
    void ForgetOperatorChange(ControlKind kind, int id);
    void FindItems();

    HINSTANCE m_module;
    const DialogTemplate& m_template;
    const Win32AccessibilityApi& m_accessibility;
    const Win32ControlApi& m_controls;
    HWND m_hwnd = nullptr;
    static constexpr int kBaseDpi = 96;
    int m_dpi = kBaseDpi;
    std::pair<int, int> m_fontScale{kBaseDpi, kBaseDpi};  // numerator, denominator
    bool m_stopRequested = false;
    std::map<int, HWND> m_items;  // the template's controls, looked up once
    std::map<int, ShownState> m_shown;
    std::unique_ptr<AccessibleNames> m_names;  // as long as the window
    ModalGate m_run;
    std::unique_ptr<Win32ChartWindow> m_chart;
    std::vector<std::unique_ptr<Win32RecordView>> m_recordViews;
    RecordChooser m_chooseRecord = nullptr;
    MenuTracker m_trackMenu = nullptr;
    DrawnMenuItems m_contextItems;  // while the context menu is open
    DrawnMenuItems m_systemItems;   // as long as the window
    HICON m_icon = nullptr;
    std::map<std::tuple<std::string, int, int>, GdiFont> m_fonts;
    std::set<int> m_timers;
    std::set<int> m_alarmed;  // controls drawn in the alarm colour
    bool m_parkingFocus = false;
};

}  // namespace pelmar
