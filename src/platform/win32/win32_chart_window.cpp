// The Win32 chart window: a window class of its own, three radio buttons for the span, and
// an area that lays out on a new sample or size and paints the layout's primitives with GDI
// into a memory bitmap, so a redraw never flickers.
#include "platform/win32/win32_chart_window.h"

#include <algorithm>

#include "history/chart_palette.h"
#include "history/chart_texts.h"
#include "history/time_zone.h"
#include "panel/cpelmar_dlg.h"
#include "platform/win32/utf16_text.h"

namespace pelmar {

namespace {

constexpr wchar_t kWindowClass[] = L"PelmarChart";
constexpr wchar_t kAreaClass[] = L"PelmarChartArea";
constexpr int kFirstSpanId = 100;
// IDCANCEL, whose macro windows_api.h takes away: the dialog manager's Escape.
constexpr int kDialogCancel = 2;
constexpr int kMargin = 8;
// Beside a radio button's text: its circle and the gaps, in the font's average widths.
constexpr int kButtonExtraChars = 4;
constexpr int kInitialWidth = 660;
constexpr int kInitialHeight = 400;

COLORREF ColourOf(history::Rgb rgb) {
    return RGB(rgb.r, rgb.g, rgb.b);
}

void RegisterClasses(HINSTANCE module) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(module, kWindowClass, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = module;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kWindowClass;
        wc.hIcon = LoadIconW(module, MAKEINTRESOURCEW(128));
        RegisterClassExW(&wc);
    }
    WNDCLASSEXW area{};
    area.cbSize = sizeof area;
    if (!GetClassInfoExW(module, kAreaClass, &area)) {
        area = WNDCLASSEXW{};
        area.cbSize = sizeof area;
        area.lpfnWndProc = DefWindowProcW;
        area.hInstance = module;
        area.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        area.lpszClassName = kAreaClass;
        RegisterClassExW(&area);
    }
}

// Draws the primitives as they are: rectangles, then lines, then texts.
void PaintLayout(HDC dc, const history::ChartLayout& layout, HFONT font) {
    using history::Align;
    for (const history::ChartRect& r : layout.rects) {
        const RECT rect{r.left, r.top, r.left + r.width, r.top + r.height};
        HBRUSH brush = CreateSolidBrush(ColourOf(history::RgbOf(r.fill)));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    for (const history::ChartLine& l : layout.lines) {
        HPEN pen = CreatePen(PS_SOLID, 1, ColourOf(history::RgbOf(l.ink)));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, l.x1, l.y1, nullptr);
        LineTo(dc, l.x2, l.y2);
        // LineTo leaves out the last pixel; the layout's lines hold both ends.
        SetPixel(dc, l.x2, l.y2, ColourOf(history::RgbOf(l.ink)));
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColourOf(history::kTextRgb));
    for (const history::ChartText& t : layout.texts) {
        const std::wstring text = Utf16(t.text);
        UINT align = TA_TOP | TA_LEFT;
        if (t.align == Align::Centre) align = TA_TOP | TA_CENTER;
        if (t.align == Align::Right) align = TA_TOP | TA_RIGHT;
        SetTextAlign(dc, align);
        TextOutW(dc, t.x, t.y, text.c_str(), static_cast<int>(text.size()));
    }
    SelectObject(dc, oldFont);
}

history::ChartMetrics MetricsOf(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return history::ChartMetrics{tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 7,
                                 tm.tmHeight > 0 ? tm.tmHeight : 15};
}

// The panel's own font, which the system made at its DPI (and smaller where the panel had to
// fit the work area): the chart's texts are then the size of the panel's, as the panel's
// fonts follow the same rule. Without it, the system's message font.
HFONT ChartFontLike(HWND panel) {
    LOGFONTW font{};
    auto panelFont = reinterpret_cast<HFONT>(SendMessageW(panel, WM_GETFONT, 0, 0));
    if (panelFont != nullptr && GetObjectW(panelFont, sizeof font, &font) == sizeof font) {
        // The panel's weight is for its few large labels; the chart's many small ones read
        // better in the regular one.
        font.lfWeight = FW_NORMAL;
        if (HFONT made = CreateFontIndirectW(&font)) return made;
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return CreateFontIndirectW(&metrics.lfMessageFont);
    }
    return nullptr;
}

}  // namespace

Win32ChartWindow::Win32ChartWindow(HINSTANCE module, CPelmarDlg& dialog)
    : m_module(module), m_dialog(&dialog) {}

Win32ChartWindow::~Win32ChartWindow() {
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
    if (m_font != nullptr) DeleteObject(m_font);
}

void Win32ChartWindow::Create(HWND owner) {
    RegisterClasses(m_module);
    m_font = ChartFontLike(owner);
    if (m_font == nullptr) m_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring title = Utf16(history::text::kChartTitle);
    // Its first size is for 96 DPI, grown with the system's DPI as its texts are.
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    m_hwnd = CreateWindowExW(
        WS_EX_CONTROLPARENT, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
        CW_USEDEFAULT, CW_USEDEFAULT, MulDiv(kInitialWidth, std::max(dpi, 96), 96),
        MulDiv(kInitialHeight, std::max(dpi, 96), 96), owner, nullptr, m_module, nullptr);
    if (m_hwnd == nullptr) return;
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    for (std::size_t i = 0; i < m_spanButtons.size(); ++i) {
        const history::ChartSpan span = history::kChartSpans[i];
        const std::wstring label = Utf16(history::SpanLabel(span));
        const DWORD group = i == 0 ? WS_GROUP | WS_TABSTOP : 0;
        m_spanButtons[i] = CreateWindowExW(
            0, L"BUTTON", label.c_str(), WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | group, 0, 0,
            1, 1, m_hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstSpanId + static_cast<int>(i))),
            m_module, nullptr);
        SendMessageW(m_spanButtons[i], WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    }
    SendMessageW(m_spanButtons[0], BM_SETCHECK, BST_CHECKED, 0);
    // The area's window text is what a screen reader reads for it: the chart's summary.
    m_area = CreateWindowExW(0, kAreaClass, title.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                             10, 10, m_hwnd, nullptr, m_module, nullptr);
    SetWindowLongPtrW(m_area, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_area, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AreaProc));
    PlaceControls();
}

HWND Win32ChartWindow::SpanButton(history::ChartSpan span) const {
    return m_spanButtons[static_cast<std::size_t>(span)];
}

void Win32ChartWindow::PlaceControls() {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // The buttons as large as their font asks: the widest label and its circle.
    const history::ChartMetrics metrics = MetricsOf(m_hwnd, m_font);
    HDC dc = GetDC(m_hwnd);
    HGDIOBJ old = SelectObject(dc, m_font);
    int widest = 0;
    for (const history::ChartSpan span : history::kChartSpans) {
        const std::wstring label = Utf16(history::SpanLabel(span));
        SIZE size{};
        GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(m_hwnd, dc);
    const int buttonWidth = widest + kButtonExtraChars * metrics.charWidth + kMargin;
    const int buttonHeight = metrics.lineHeight + kMargin;
    for (std::size_t i = 0; i < m_spanButtons.size(); ++i) {
        MoveWindow(m_spanButtons[i], kMargin + static_cast<int>(i) * buttonWidth, kMargin / 2,
                   buttonWidth, buttonHeight, TRUE);
    }
    const int top = kMargin / 2 + buttonHeight + kMargin / 2;
    MoveWindow(m_area, 0, top, client.right, std::max(0L, client.bottom - top), TRUE);
}

void Win32ChartWindow::Open(HWND owner) {
    if (m_dialog == nullptr) return;
    if (m_hwnd == nullptr) Create(owner);
    if (m_hwnd == nullptr) return;
    if (!m_following) {
        m_dialog->AddSampleSink(*this);
        m_following = true;
    }
    if (Relayout()) InvalidateRect(m_area, nullptr, FALSE);
    ShowWindow(m_hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(m_hwnd);
    SetFocus(m_spanButtons[static_cast<std::size_t>(m_span)]);
}

void Win32ChartWindow::Unfollow() {
    if (m_following && m_dialog != nullptr) m_dialog->RemoveSampleSink(*this);
    m_following = false;
}

void Win32ChartWindow::Close() {
    Unfollow();
    if (m_hwnd != nullptr) ShowWindow(m_hwnd, SW_HIDE);
}

void Win32ChartWindow::Detach() {
    Unfollow();
    m_dialog = nullptr;
    if (m_hwnd != nullptr) {
        DestroyWindow(m_hwnd);
        m_hwnd = nullptr;
        m_area = nullptr;
    }
}

bool Win32ChartWindow::Process(MSG& msg) {
    if (m_hwnd == nullptr || (msg.hwnd != m_hwnd && !IsChild(m_hwnd, msg.hwnd))) return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        Close();
        return true;
    }
    // Tab and the arrows between the span buttons, the space bar on them.
    return IsDialogMessageW(m_hwnd, &msg) != FALSE;
}

void Win32ChartWindow::SetSpan(history::ChartSpan span) {
    if (m_hwnd != nullptr) {
        for (std::size_t i = 0; i < m_spanButtons.size(); ++i) {
            SendMessageW(m_spanButtons[i], BM_SETCHECK,
                         history::kChartSpans[i] == span ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    if (span == m_span) return;
    m_span = span;
    if (Relayout()) InvalidateRect(m_area, nullptr, FALSE);
}

bool Win32ChartWindow::Relayout() {
    if (m_dialog == nullptr || m_area == nullptr) return false;
    RECT client{};
    GetClientRect(m_area, &client);
    const bool changed = m_view.Update(m_dialog->m_history, m_span, client.right, client.bottom,
                                       MetricsOf(m_area, m_font), history::SystemTimeZone());
    if (changed) SetWindowTextW(m_area, Utf16(m_view.Layout().summary).c_str());
    return changed;
}

void Win32ChartWindow::OnSample(const history::Sample&) {
    // One layout per tick; the system folds the invalidations into one WM_PAINT.
    if (Visible() && Relayout()) InvalidateRect(m_area, nullptr, FALSE);
}

void Win32ChartWindow::PaintArea() {
    Relayout();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_area, &ps);
    RECT client{};
    GetClientRect(m_area, &client);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap =
        CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom));
    HGDIOBJ old = SelectObject(memory, bitmap);
    PaintLayout(memory, m_view.Layout(), m_font);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(m_area, &ps);
    ++m_paints;
}

LRESULT CALLBACK Win32ChartWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    auto* self = reinterpret_cast<Win32ChartWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr || self->m_hwnd != hwnd)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT CALLBACK Win32ChartWindow::AreaProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32ChartWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr && self->m_area == hwnd) {
        switch (message) {
            case WM_PAINT:
                self->PaintArea();
                return 0;
            case WM_ERASEBKGND:
                return 1;  // the paint covers the whole area
            case WM_SIZE:
                self->Relayout();
                InvalidateRect(hwnd, nullptr, FALSE);
                return 0;
            case WM_GETDLGCODE:
                return DLGC_STATIC;
            default:
                break;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32ChartWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            PlaceControls();
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == kDialogCancel) {
                Close();
                return 0;
            }
            if (HIWORD(wParam) == BN_CLICKED && id >= kFirstSpanId &&
                id < kFirstSpanId + static_cast<int>(m_spanButtons.size())) {
                SetSpan(history::kChartSpans[static_cast<std::size_t>(id - kFirstSpanId)]);
                return 0;
            }
            break;
        }
        case WM_CLOSE:  // the close box: hidden, not destroyed, and the panel is left alone
            Close();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

}  // namespace pelmar
