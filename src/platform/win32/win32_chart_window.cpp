// The Win32 chart window: a window class of its own, the controls above, and an area that
// lays out on a new sample, a size or an operator's move and paints the layout's primitives
// with GDI into a memory bitmap, so a redraw never flickers.
#include "platform/win32/win32_chart_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "history/chart_texts.h"
#include "history/picture_name.h"
#include "panel/mode_list.h"
#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_chart_picture.h"
#include "platform/win32/win32_record_files.h"
#include "platform/win32/win32_system_message.h"

namespace pelmar {

namespace {

constexpr wchar_t kWindowClass[] = L"PelmarChart";
constexpr wchar_t kAreaClass[] = L"PelmarChartArea";
constexpr int kFirstSpanId = 100;
constexpr int kQuantityId = 110;
constexpr int kLogScaleId = 111;
constexpr int kSaveId = 112;
// IDCANCEL, whose macro windows_api.h takes away: the dialog manager's Escape.
constexpr int kDialogCancel = 2;
constexpr int kMargin = 8;
// Beside a control's text: a radio button's circle, a check box's box, a list's arrow and a
// push button's edges, with their gaps, in the font's average widths.
constexpr int kButtonExtraChars = 4;
// A list's drop-down shows every quantity without a scroll bar.
constexpr int kListLines = static_cast<int>(std::size(text::kModeItems)) + 1;
constexpr int kInitialWidth = 660;
constexpr int kInitialHeight = 400;

// Each class is looked up first, so a second chart window in the same module does not register it
// again. Both start with DefWindowProcW; Create puts in the real procedures once the object's
// pointer and handles are stored.
void RegisterClasses(HINSTANCE module) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(module, kWindowClass, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = module;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour stands in for a brush as its index plus one, so that index 0 can be told
        // from no brush.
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

// The layout sizes its texts by an average character. The font's own average is weighted
// to lower-case Latin; the chart's texts are digits, colons and Cyrillic, wider in most faces
// (Wine's DejaVu Sans by a fifth), so the average is taken over texts like the chart's, and
// the cursor's box holds its reading.
constexpr const char* kChartLikeText = "16:02:03–16:04:23, 0.10–0.15 мкЗв/ч, Нет данных";

history::ChartMetrics MetricsOf(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const std::wstring text = Utf16(kChartLikeText);
    const int length = static_cast<int>(text.size());
    SIZE like{};
    GetTextExtentPoint32W(dc, text.c_str(), length, &like);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    const int average = std::max(static_cast<int>(tm.tmAveCharWidth),
                                 static_cast<int>((like.cx + length - 1) / length));
    return history::ChartMetrics{average > 0 ? average : 7, tm.tmHeight > 0 ? tm.tmHeight : 15};
}

// The widest of the texts in the font, in pixels.
int WidestText(HWND hwnd, HFONT font, const std::vector<std::string>& texts) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    int widest = 0;
    for (const std::string& text : texts) {
        const std::wstring wide = Utf16(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return widest;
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

bool KeyHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// A mouse message's point: signed, as a captured mouse reports points beyond the area.
POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The operator's "Сохранить рисунок…" without its ellipsis, as a dialog's title.
std::wstring SaveDialogTitle() {
    std::wstring title = Utf16(history::text::kSavePicture);
    while (!title.empty() && (title.back() == L'\u2026' || title.back() == L'.')) title.pop_back();
    return title;
}

}  // namespace

std::optional<history::ChartKey> ChartKeyOf(WPARAM key, bool shift) {
    using history::ChartKey;
    switch (key) {
        case VK_ADD:
        case VK_OEM_PLUS:
            return ChartKey::ZoomIn;
        case VK_SUBTRACT:
        case VK_OEM_MINUS:
            return ChartKey::ZoomOut;
        case VK_LEFT:
            return shift ? ChartKey::CursorLeft : ChartKey::PanEarlier;
        case VK_RIGHT:
            return shift ? ChartKey::CursorRight : ChartKey::PanLater;
        case VK_HOME:
            return ChartKey::FollowLive;
        default:
            return std::nullopt;
    }
}

Win32ChartWindow::Win32ChartWindow(HINSTANCE module, history::SampleStream& stream)
    : m_module(module), m_chart(stream, *this) {}

Win32ChartWindow::~Win32ChartWindow() {
    // The window goes before the font, which its buttons were given by WM_SETFONT and do not own.
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
    if (m_font != nullptr) DeleteObject(m_font);
}

HWND Win32ChartWindow::MakeControl(const wchar_t* cls, const std::string& text, DWORD style,
                                   int id) {
    const std::wstring label = Utf16(text);
    HWND control =
        CreateWindowExW(0, cls, label.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 1, 1, m_hwnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_module, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    return control;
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
    // Created in Tab order; each control after the spans starts a group of its own, so the
    // arrows move only between the spans.
    for (std::size_t i = 0; i < m_spanButtons.size(); ++i) {
        const DWORD group = i == 0 ? WS_GROUP | WS_TABSTOP : 0;
        m_spanButtons[i] =
            MakeControl(L"BUTTON", history::SpanLabel(history::kChartSpans[i]),
                        BS_AUTORADIOBUTTON | group, kFirstSpanId + static_cast<int>(i));
    }
    SendMessageW(m_spanButtons[0], BM_SETCHECK, BST_CHECKED, 0);
    // The label just before the list: the system names the list by it.
    m_quantityLabel =
        MakeControl(L"STATIC", history::text::kQuantity, WS_GROUP | SS_LEFT | SS_CENTERIMAGE, -1);
    m_quantityList = MakeControl(
        L"COMBOBOX", "", WS_GROUP | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kQuantityId);
    for (const char* item : text::kModeItems) {
        SendMessageW(m_quantityList, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Utf16(item).c_str()));
    }
    m_logCheck = MakeControl(L"BUTTON", history::text::kLogScale,
                             WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, kLogScaleId);
    m_saveButton = MakeControl(L"BUTTON", history::text::kSavePicture,
                               WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, kSaveId);
    // The area's window text is what a screen reader reads for it: the chart's summary and
    // the keys that work there.
    m_area =
        CreateWindowExW(0, kAreaClass, title.c_str(), WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP,
                        0, 0, 10, 10, m_hwnd, nullptr, m_module, nullptr);
    SetWindowLongPtrW(m_area, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_area, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AreaProc));
    PlaceControls();
}

// The enum value serves as the index, so ChartSpan must run in the order of kChartSpans, by which
// the buttons were made.
HWND Win32ChartWindow::SpanButton(history::ChartSpan span) const {
    return m_spanButtons[static_cast<std::size_t>(span)];
}

// The controls left to right in rows as wide as the window, each as large as its font asks;
// the label and its list stay together. The area takes the rest.
void Win32ChartWindow::PlaceControls() {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const history::ChartMetrics metrics = MetricsOf(m_hwnd, m_font);
    const int extra = kButtonExtraChars * metrics.charWidth + kMargin;
    const int rowHeight = metrics.lineHeight + kMargin;
    std::vector<std::string> spans;
    for (const history::ChartSpan span : history::kChartSpans)
        spans.push_back(history::SpanLabel(span));
    const int spanWidth = WidestText(m_hwnd, m_font, spans) + extra;
    const int labelWidth = WidestText(m_hwnd, m_font, {history::text::kQuantity}) + kMargin / 2;
    const int listWidth =
        WidestText(m_hwnd, m_font, {std::begin(text::kModeItems), std::end(text::kModeItems)}) +
        GetSystemMetrics(SM_CXVSCROLL) + extra;
    const int checkWidth = WidestText(m_hwnd, m_font, {history::text::kLogScale}) +
                           GetSystemMetrics(SM_CXMENUCHECK) + extra;
    const int saveWidth = WidestText(m_hwnd, m_font, {history::text::kSavePicture}) + extra;

    struct Piece {
        std::vector<std::pair<HWND, int>> controls;  // side by side, with their widths
        int gapBefore;
    };
    std::vector<Piece> pieces;
    for (HWND button : m_spanButtons) pieces.push_back({{{button, spanWidth}}, 0});
    pieces.push_back({{{m_quantityLabel, labelWidth}, {m_quantityList, listWidth}}, kMargin});
    pieces.push_back({{{m_logCheck, checkWidth}}, kMargin});
    pieces.push_back({{{m_saveButton, saveWidth}}, kMargin});

    int x = kMargin;
    int y = kMargin / 2;
    for (const Piece& piece : pieces) {
        int width = 0;
        for (const auto& control : piece.controls) width += control.second;
        if (x > kMargin && x + piece.gapBefore + width > client.right - kMargin) {
            x = kMargin;
            y += rowHeight + kMargin / 2;
        } else if (x > kMargin) {
            x += piece.gapBefore;
        }
        for (const auto& [hwnd, controlWidth] : piece.controls) {
            // A drop-down list's height is its list's too; its field is as high as its font.
            const int height = hwnd == m_quantityList ? rowHeight * kListLines : rowHeight;
            MoveWindow(hwnd, x, y, controlWidth, height, TRUE);
            x += controlWidth;
        }
    }
    const int top = y + rowHeight + kMargin / 2;
    MoveWindow(m_area, 0, top, client.right, std::max(0L, client.bottom - top), TRUE);
}

void Win32ChartWindow::Open(HWND owner) {
    if (!m_chart.Attached()) return;
    if (m_hwnd == nullptr) Create(owner);
    if (m_hwnd == nullptr) return;
    m_chart.Open();
    ShowControllerState();
    ShowWindow(m_hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(m_hwnd);
    SetFocus(m_spanButtons[static_cast<std::size_t>(m_chart.Span())]);
}

// The controls show what the controller draws: its quantity (the meter's mode when it was
// first opened) and its scale.
void Win32ChartWindow::ShowControllerState() {
    SendMessageW(m_quantityList, CB_SETCURSEL,
                 static_cast<WPARAM>(ModeListIndex(m_chart.Quantity())), 0);
    SendMessageW(m_logCheck, BM_SETCHECK, m_chart.LogScale() ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32ChartWindow::Close() {
    m_chart.Close();
    if (m_hwnd != nullptr) ShowWindow(m_hwnd, SW_HIDE);
}

void Win32ChartWindow::Detach() {
    m_chart.Detach();
    if (m_hwnd != nullptr) {
        DestroyWindow(m_hwnd);
        m_hwnd = nullptr;
        m_area = nullptr;
    }
}

bool Win32ChartWindow::Process(MSG& msg) {
    if (m_hwnd == nullptr || (msg.hwnd != m_hwnd && !IsChild(m_hwnd, msg.hwnd))) return false;
    if (msg.message == WM_KEYDOWN) {
        if (msg.wParam == VK_ESCAPE) {
            Close();
            return true;
        }
        if (msg.wParam == 'S' && KeyHeld(VK_CONTROL)) {
            SavePicture();
            return true;
        }
        if (OnChartKey(msg.wParam)) return true;
    }
    // Tab between the controls, the arrows between the span buttons, the space bar on them.
    return IsDialogMessageW(m_hwnd, &msg) != FALSE;
}

// On the area every chart key; on the other controls, whose arrows are their own, the zoom
// and Home, except on the list, whose keys pick a quantity.
bool Win32ChartWindow::OnChartKey(WPARAM key) {
    HWND focus = GetFocus();
    const std::optional<history::ChartKey> chartKey = ChartKeyOf(key, KeyHeld(VK_SHIFT));
    if (!chartKey || focus == m_quantityList) return false;
    const bool everywhere = *chartKey == history::ChartKey::ZoomIn ||
                            *chartKey == history::ChartKey::ZoomOut ||
                            *chartKey == history::ChartKey::FollowLive;
    if (focus != m_area && !everywhere) return false;
    return m_chart.Key(*chartKey);
}

void Win32ChartWindow::SetSpan(history::ChartSpan span) {
    if (m_hwnd != nullptr) {
        for (std::size_t i = 0; i < m_spanButtons.size(); ++i) {
            SendMessageW(m_spanButtons[i], BM_SETCHECK,
                         history::kChartSpans[i] == span ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    m_chart.SetSpan(span);
}

void Win32ChartWindow::SavePicture() {
    if (m_area == nullptr) return;
    const std::wstring proposed =
        Utf16(history::PictureName(std::chrono::system_clock::now(), history::SystemTimeZone()));
    const std::wstring folder = DocumentsFolder();
    const std::wstring path = m_chooser
                                  ? m_chooser(m_hwnd, folder, proposed)
                                  : ChoosePicturePath(m_hwnd, SaveDialogTitle(), folder, proposed);
    if (path.empty()) return;  // cancelled: nothing written
    // The chart as it is on screen now, at the area's size.
    m_chart.Relayout();
    const std::vector<std::uint8_t> png = PngOfRgb(ChartPicture(m_chart.Layout(), m_font));
    std::string reason;
    if (png.empty()) {
        reason = SystemMessage(ERROR_NOT_ENOUGH_MEMORY);  // the system gave no bitmap
    } else if (WriteWholeFile(path, png, reason)) {
        return;
    }
    const std::wstring message = Utf16(std::string(history::text::kPictureNotSaved) + reason);
    MessageBoxW(m_hwnd, message.c_str(), Utf16(history::text::kChartTitle).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

bool Win32ChartWindow::Measure(int& width, int& height, history::ChartMetrics& metrics) const {
    if (m_area == nullptr) return false;
    RECT client{};
    GetClientRect(m_area, &client);
    width = client.right;
    height = client.bottom;
    metrics = MetricsOf(m_area, m_font);
    return true;
}

void Win32ChartWindow::Describe(const std::string& summary) {
    SetWindowTextW(m_area, Utf16(summary + "\n" + history::text::kKeysHelp).c_str());
}

void Win32ChartWindow::PaintArea() {
    m_chart.Relayout();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_area, &ps);
    RECT client{};
    GetClientRect(m_area, &client);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap =
        CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom));
    HGDIOBJ old = SelectObject(memory, bitmap);
    PaintLayout(memory, m_chart.Layout(), m_font);
    // Where the keys go, as every control shows it; the saved picture leaves it out.
    if (GetFocus() == m_area) {
        RECT inner = client;
        InflateRect(&inner, -2, -2);
        DrawFocusRect(memory, &inner);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(m_area, &ps);
    ++m_paints;
}

// The wheel, over the area or over the window when a control has the focus: whole notches
// zoom about the mouse's column (off the area, about the view's centre), several at once in
// one step; a finer wheel's parts add up to notches.
void Win32ChartWindow::OnWheel(WPARAM wParam, LPARAM lParam) {
    POINT point = PointOf(lParam);  // on the screen
    ScreenToClient(m_area, &point);
    RECT client{};
    GetClientRect(m_area, &client);
    const int x = PtInRect(&client, point) ? static_cast<int>(point.x) : -1;
    m_wheel += GET_WHEEL_DELTA_WPARAM(wParam);
    const int notches = m_wheel / WHEEL_DELTA;
    if (notches == 0) return;
    m_wheel -= notches * WHEEL_DELTA;
    const double step = notches > 0 ? history::kZoomStepIn : history::kZoomStepOut;
    m_chart.ZoomAt(std::pow(step, std::abs(notches)), x);
}

bool Win32ChartWindow::OnAreaMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintArea();
            return true;
        case WM_SIZE:
            m_chart.Relayout();
            InvalidateRect(m_area, nullptr, FALSE);
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(m_area, nullptr, FALSE);
            return true;
        case WM_MOUSEWHEEL:
            OnWheel(wParam, lParam);
            return true;
        case WM_LBUTTONDOWN: {
            SetFocus(m_area);
            SetCapture(m_area);
            m_dragging = true;
            m_dragX = PointOf(lParam).x;
            return true;
        }
        case WM_MOUSEMOVE: {
            if (!m_tracking) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_area, 0};
                m_tracking = TrackMouseEvent(&track) != FALSE;
            }
            const POINT point = PointOf(lParam);
            if (m_dragging && point.x != m_dragX) {
                m_chart.DragBy(static_cast<int>(point.x) - m_dragX);
                m_dragX = point.x;
            }
            m_chart.PointAt(point.x, point.y);
            return true;
        }
        case WM_LBUTTONUP:
            if (m_dragging) ReleaseCapture();
            return true;
        case WM_CAPTURECHANGED:
            m_dragging = false;
            return true;
        case WM_MOUSELEAVE:
            m_tracking = false;
            m_chart.LeaveCursor();
            return true;
        default:
            return false;
    }
}

LRESULT CALLBACK Win32ChartWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    auto* self = reinterpret_cast<Win32ChartWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Until the pointer and handle are both in place, the default handling applies.
    if (self == nullptr || self->m_hwnd != hwnd)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT CALLBACK Win32ChartWindow::AreaProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32ChartWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr && self->m_area == hwnd) {
        if (message == WM_ERASEBKGND) return 1;  // the paint covers the whole area
        // The chart's keys reach it from the panel's loop; the arrows are not the dialog
        // manager's to move the focus with.
        if (message == WM_GETDLGCODE) return DLGC_WANTARROWS;
        if (self->OnAreaMessage(message, wParam, lParam)) return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool Win32ChartWindow::OnCommand(int id, int code) {
    if (id == kDialogCancel) {
        Close();
        return true;
    }
    if (code == BN_CLICKED && id >= kFirstSpanId &&
        id < kFirstSpanId + static_cast<int>(m_spanButtons.size())) {
        SetSpan(history::kChartSpans[static_cast<std::size_t>(id - kFirstSpanId)]);
        return true;
    }
    if (id == kQuantityId && code == CBN_SELCHANGE) {
        const auto index = static_cast<int>(SendMessageW(m_quantityList, CB_GETCURSEL, 0, 0));
        m_chart.SetQuantity(ModeOfListIndex(index));
        return true;
    }
    if (id == kLogScaleId && code == BN_CLICKED) {
        m_chart.SetLogScale(SendMessageW(m_logCheck, BM_GETCHECK, 0, 0) == BST_CHECKED);
        return true;
    }
    if (id == kSaveId && code == BN_CLICKED) {
        SavePicture();
        return true;
    }
    return false;
}

LRESULT Win32ChartWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            PlaceControls();
            return 0;
        case WM_COMMAND:
            if (OnCommand(LOWORD(wParam), HIWORD(wParam))) return 0;
            break;
        case WM_MOUSEWHEEL:  // a control with the focus passed it on
            OnWheel(wParam, lParam);
            return 0;
        case WM_CLOSE:  // the close box: hidden, not destroyed, and the panel is left alone
            Close();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

}  // namespace pelmar
