// The panel operations: the only way the panel logic acts on the window system. The Qt
// window and the in-memory panel model both implement it. Texts cross it as UTF-8.
#pragma once

#include <string>

#include "res/icon.h"

namespace pelmar {

// A font as the connect sequence creates it: the height is the character cell in pixels.
struct FontSpec {
    std::string face;
    int pixelHeight = 0;
    int weight = 400;  // 700 bold
};

// Dialog results.
constexpr int kResultOk = 1;      // IDOK
constexpr int kResultCancel = 2;  // IDCANCEL

class PanelWindow {
public:
    virtual ~PanelWindow() = default;

    virtual void SetText(int id, const std::string& text) = 0;
    virtual std::string GetText(int id) = 0;  // of an edit
    virtual void SetCaption(const std::string& text) = 0;
    virtual void Show(int id, bool show) = 0;
    virtual void Enable(int id, bool enable) = 0;
    virtual void SetFont(int id, const FontSpec& font) = 0;
    virtual void SetCheck(int id, bool checked) = 0;
    virtual bool IsChecked(int id) = 0;

    // Lists: insertion at an explicit index never sorts; selecting an index the list does
    // not hold leaves no selection; the selection reads -1 when there is none.
    virtual void ResetList(int id) = 0;
    virtual void InsertItem(int id, int index, const std::string& text) = 0;
    virtual void SelectItem(int id, int index) = 0;
    virtual int SelectedItem(int id) = 0;

    // A position outside the range shows at the nearer end.
    virtual void SetRange(int id, int low, int high) = 0;
    virtual void SetPos(int id, int pos) = 0;

    virtual void SetFocus(int id) = 0;

    // Draws the control in the alarm colour, or as usual again. Turning it on also asks for
    // the operator's attention once (the task-bar button flashes), for an alarm that no
    // sound device plays.
    virtual void ShowAlarm(int id, bool alarm) = 0;

    // Modal boxes with the application's name as caption: OK with the exclamation icon, and
    // Yes/No with the question icon (true for Yes).
    virtual void MessageBox(const std::string& text) = 0;
    virtual bool AskYesNo(const std::string& text) = 0;

    // Dialog services.
    virtual void SetIcon(const IconImage& icon, bool big) = 0;
    virtual void SetTimer(int timerId, int periodMs) = 0;
    virtual void KillTimer(int timerId) = 0;
    virtual void EndDialog(int result) = 0;
};

}  // namespace pelmar
