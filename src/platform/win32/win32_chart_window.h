// The chart window "График" on Win32: a resizable top-level window owned by the panel, the
// span buttons above and the drawing area below. The core's chart controller follows the
// stream while it is open; the window maps its messages onto it and paints with GDI only
// what the layout hands it.
#pragma once

#include "platform/win32/windows_api.h"

#include <array>
#include <string>

#include "history/chart_controller.h"
#include "history/sample_stream.h"

namespace pelmar {

class Win32ChartWindow : private history::ChartSurface {
public:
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

    // The keys the panel's loop hands over: Escape closes, Tab moves between the spans.
    bool Process(MSG& msg);

    void SetSpan(history::ChartSpan span);
    history::ChartSpan Span() const { return m_chart.Span(); }
    HWND Handle() const { return m_hwnd; }
    HWND Area() const { return m_area; }
    HWND SpanButton(history::ChartSpan span) const;
    bool Visible() const { return m_hwnd != nullptr && IsWindowVisible(m_hwnd); }
    const history::ChartLayout& Layout() const { return m_chart.Layout(); }
    int Paints() const { return m_paints; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK AreaProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Create(HWND owner);
    void PlaceControls();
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
    HFONT m_font = nullptr;
    history::ChartController m_chart;
    int m_paints = 0;
};

}  // namespace pelmar
