// The chart window "График" on Win32: a resizable top-level window owned by the panel, the
// span buttons above and the drawing area below, fed by the tick as a sample sink while it
// is open, drawing with GDI only what the core's layout hands it.
#pragma once

#include "platform/win32/windows_api.h"

#include <array>

#include "history/chart_layout.h"
#include "history/sample.h"

namespace pelmar {

class CPelmarDlg;

class Win32ChartWindow : public history::SampleSink {
public:
    Win32ChartWindow(HINSTANCE module, CPelmarDlg& dialog);
    ~Win32ChartWindow() override;
    Win32ChartWindow(const Win32ChartWindow&) = delete;
    Win32ChartWindow& operator=(const Win32ChartWindow&) = delete;

    // Makes the window (owned by `owner`) when needed, shows it in front and follows the
    // tick from now on.
    void Open(HWND owner);
    // Hides it and stops following; the panel goes on as it was.
    void Close();
    // The panel is ending: the window goes and the dialog is reached no more.
    void Detach();

    // The keys the panel's loop hands over: Escape closes, Tab moves between the spans.
    bool Process(MSG& msg);

    void SetSpan(history::ChartSpan span);
    history::ChartSpan Span() const { return m_span; }
    HWND Handle() const { return m_hwnd; }
    HWND Area() const { return m_area; }
    HWND SpanButton(history::ChartSpan span) const;
    bool Visible() const { return m_hwnd != nullptr && IsWindowVisible(m_hwnd); }
    const history::ChartLayout& Layout() const { return m_view.Layout(); }
    int Paints() const { return m_paints; }

    // history::SampleSink: lays the chart out again and asks for one paint.
    void OnSample(const history::Sample& sample) override;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK AreaProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Create(HWND owner);
    void PlaceControls();
    bool Relayout();
    void PaintArea();
    void Unfollow();

    HINSTANCE m_module;
    CPelmarDlg* m_dialog;
    HWND m_hwnd = nullptr;
    HWND m_area = nullptr;
    std::array<HWND, 3> m_spanButtons{};
    HFONT m_font = nullptr;
    bool m_following = false;
    history::ChartSpan m_span = history::ChartSpan::TenMinutes;
    history::ChartView m_view;
    int m_paints = 0;
};

}  // namespace pelmar
