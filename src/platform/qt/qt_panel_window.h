// The real panel window: a QDialog built from the template data that carries out the panel
// operations and turns Qt events into the dialog's notifications.
#pragma once

#include <QDialog>
#include <QFont>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/cpelmar_app.h"
#include "app/modal_run.h"
#include "panel/panel_menu.h"
#include "panel/panel_window.h"
#include "res/dialog_template.h"

class QMessageBox;
class QTimer;

namespace pelmar {

class QtChartWindow;

// Defined in three files: the window and its controls made from the template in
// qt_control_factory.cpp, the panel operations in qt_panel_operations.cpp, the modal run and
// the events in qt_event_routing.cpp.
class QtPanelWindow : public QDialog,
                      public PanelWindow,
                      public ModalHost,
                      public SideWindows,
                      private ModalWindow {
    Q_OBJECT

public:
    // qt_control_factory.cpp
    explicit QtPanelWindow(const DialogTemplate& tmpl = PanelTemplate());
    ~QtPanelWindow() override;

    // qt_event_routing.cpp: notifications go to this dialog from now on; DoModal binds it too.
    void Bind(CPelmarDlg& dialog);
    // A stop from outside (a stop signal): the exit action, as the close box runs it. An open
    // message box is closed first, as No or OK, and the exit action follows once the handler
    // that opened it has returned; a box that opens after a stop is closed at once.
    Q_INVOKABLE void RequestExit();

    // qt_control_factory.cpp: the control of an identifier, or nullptr; the unnamed label is
    // not reachable.
    QWidget* Control(int id) const;
    // Every control in template order (stacking and Tab order).
    const std::vector<QWidget*>& Controls() const { return m_controls; }
    // The dialog font, which the controls are placed and sized by.
    const QFont& DialogFont() const { return m_dialogFont; }

    // PanelWindow, qt_panel_operations.cpp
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

    // ModalHost, qt_event_routing.cpp: app/'s modal run over this window's primitives.
    int DoModal(CPelmarDlg& dialog) override;

    // SideWindows, qt_side_windows.cpp: the chart (one, made when first opened) and the
    // About box.
    void OpenChart() override;
    void ShowAbout(const std::string& title, const std::string& text) override;
    // A record chosen in the open dialog, in a chart window of its own; a file refused or
    // read in part is said in a message box.
    void OpenRecordView() override;
    // Who chooses the record to open: Qt's open dialog unless a test answers for it.
    void SetRecordChooser(std::function<std::string(QWidget* parent)> choose) {
        m_chooseRecord = std::move(choose);
    }
    // The chart window once opened, else nullptr.
    QtChartWindow* Chart() const { return m_chart; }
    // qt_side_windows.cpp: the panel's menu at a point of the screen, as the right button,
    // Shift+F10 and the Menu key open it; returns when an item was chosen or the menu left.
    void ShowPanelMenu(const QPoint& globalPos);

protected:
    // qt_event_routing.cpp
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void reject() override;

private:
    // qt_control_factory.cpp
    void CreateControls(const DialogTemplate& tmpl);
    QWidget* CreateControl(const ControlTemplate& c);
    void ChainTabOrder();
    void NameControls(const DialogTemplate& tmpl);
    // ModalWindow, qt_event_routing.cpp: the dialog's exec() shows the window itself.
    bool CreateHidden(CPelmarDlg& dialog) override;
    bool CanTakeFocus(int id) const override;
    void FocusFirst(int id) override;
    void CentreOnScreen() override;
    void ShowActive() override {}
    int RunLoop() override;
    bool Ended() const override { return m_run.Ended(); }
    int Result() const override { return m_run.Result(); }
    void Finish() override;
    // qt_event_routing.cpp
    void Notify(Notification code, int id) { m_run.Notify(code, id); }
    bool HandleKey(QObject* watched, QKeyEvent* key);
    bool Live() const { return m_run.Live(); }
    // qt_panel_operations.cpp
    int RunBox(int icon, int buttons, const std::string& text, const QString& caption = {});
    static void CloseAsNoOrOk(QMessageBox* box);
    // qt_side_windows.cpp: where the keyboard opens the menu, by the focused control.
    QPoint MenuPointForKeyboard() const;
    void DetachChart();

    const DialogTemplate& m_template;
    ModalGate m_run;
    QtChartWindow* m_chart = nullptr;  // owned by Qt's parent chain
    std::function<std::string(QWidget* parent)> m_chooseRecord;
    QFont m_dialogFont;
    int m_baseX = 0;
    int m_baseY = 0;
    std::vector<QWidget*> m_controls;  // owned by Qt's parent chain
    std::map<QObject*, int> m_idOf;
    std::map<int, QWidget*> m_byId;
    std::map<int, std::unique_ptr<QTimer>> m_timers;
    const std::uint32_t* m_iconShown = nullptr;  // the pixels of the icon last set
    bool m_running = false;                      // inside exec()
    // The message boxes open now, the innermost last.
    std::vector<QMessageBox*> m_openBoxes;
    bool m_stopRequested = false;
};

}  // namespace pelmar
