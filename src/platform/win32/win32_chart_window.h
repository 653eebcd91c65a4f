// The chart window "График" on Win32: a resizable top-level window owned by the panel, the
// span buttons, the quantity, the log scale and "Сохранить рисунок…" above, the drawing area
// below. The core's chart controller follows the stream while it is open; the window maps
// its messages (wheel, drag, pointer, keys) onto it and paints with GDI only what the layout
// hands it.
#pragma once

#include "platform/win32/windows_api.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "history/chart_controller.h"
#include "history/sample_stream.h"

namespace pelmar {

// The chart's key for a key code, with Shift held or not; none for a key the chart leaves.
std::optional<history::ChartKey> ChartKeyOf(WPARAM key, bool shift);

class Win32ChartWindow : private history::ChartSurface {
public:
    // Where the picture goes: the save dialog's answer (owner, the folder it starts in, the
    // name it proposes); empty when cancelled. A test answers in the dialog's stead.
    using PictureChooser = std::function<std::wstring(HWND owner, const std::wstring& folder,
                                                      const std::wstring& proposed)>;

    // The stream (the dialog's) must stay until Detach().
    Win32ChartWindow(HINSTANCE module, history::SampleStream& stream);
    ~Win32ChartWindow() override;
    Win32ChartWindow(const Win32ChartWindow&) = delete;
    Win32ChartWindow& operator=(const Win32ChartWindow&) = delete;

    // Makes the window (owned by `owner`) when needed, shows it in front and follows the
    // tick from now on.
    void Open(HWND owner);
    // Hides it and stops following; the panel goes on as it was.
    void Close();
    // The panel is ending: the window goes and the stream is reached no more.
    void Detach();

    // The keys the panel's loop hands over: Escape closes, Ctrl+S saves the picture, the
    // chart's keys on the drawing area (+, − and Home on the other controls too), Tab moves
    // between the controls.
    bool Process(MSG& msg);

    void SetSpan(history::ChartSpan span);
    history::ChartSpan Span() const { return m_chart.Span(); }
    // "Сохранить рисунок…": the chart as drawn into a PNG where the chooser says; a file that
    // cannot be written is told in a message box with the system's reason.
    void SavePicture();
    void SetPictureChooser(PictureChooser chooser) { m_chooser = std::move(chooser); }

    HWND Handle() const { return m_hwnd; }
    HWND Area() const { return m_area; }
    HWND SpanButton(history::ChartSpan span) const;
    HWND QuantityList() const { return m_quantityList; }
    HWND LogScaleCheck() const { return m_logCheck; }
    HWND SaveButton() const { return m_saveButton; }
    bool Visible() const { return m_hwnd != nullptr && IsWindowVisible(m_hwnd); }
    const history::ChartController& Controller() const { return m_chart; }
    const history::ChartLayout& Layout() const { return m_chart.Layout(); }
    int Paints() const { return m_paints; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK AreaProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnAreaMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCommand(int id, int code);
    void OnWheel(WPARAM wParam, LPARAM lParam);
    bool OnChartKey(WPARAM key);
    void Create(HWND owner);
    HWND MakeControl(const wchar_t* cls, const std::string& text, DWORD style, int id);
    void PlaceControls();
    void ShowControllerState();
    void PaintArea();

    // history::ChartSurface, the drawing area. The system folds the invalidations into one
    // WM_PAINT.
    bool Showing() const override { return Visible(); }
    bool Measure(int& width, int& height, history::ChartMetrics& metrics) const override;
    void Repaint() override { InvalidateRect(m_area, nullptr, FALSE); }
    void Describe(const std::string& summary) override;

    HINSTANCE m_module;
    HWND m_hwnd = nullptr;
    HWND m_area = nullptr;
    std::array<HWND, 3> m_spanButtons{};
    HWND m_quantityLabel = nullptr;
    HWND m_quantityList = nullptr;
    HWND m_logCheck = nullptr;
    HWND m_saveButton = nullptr;
    HFONT m_font = nullptr;
    history::ChartController m_chart;
    PictureChooser m_chooser;
    int m_paints = 0;
    int m_wheel = 0;          // the wheel's turn not yet a whole notch
    bool m_dragging = false;  // the left button went down on the area, which holds the capture
    int m_dragX = 0;          // where the drag was last handed on
    bool m_tracking = false;  // the system tells when the mouse leaves the area
};

}  // namespace pelmar
