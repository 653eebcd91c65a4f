// The chart's GDI painter, its picture in a DIB section, and the picture's file. The save
// dialog's DLLs come when the operator first saves a picture, as the record's do.
#include "platform/win32/win32_chart_picture.h"

#include <commdlg.h>

#include <algorithm>
#include <cstddef>

#include "history/chart_palette.h"
#include "platform/win32/system_library.h"
#include "platform/win32/utf16_text.h"
#include "platform/win32/win32_file_dialog.h"
#include "platform/win32/win32_system_message.h"

namespace pelmar {

namespace {

COLORREF ColourOf(history::Rgb rgb) {
    return RGB(rgb.r, rgb.g, rgb.b);
}

void FillRects(HDC dc, const std::vector<history::ChartRect>& rects, bool cursorLabels) {
    for (const history::ChartRect& r : rects) {
        if ((r.fill == history::Fill::CursorLabel) != cursorLabels) continue;
        const RECT rect{r.left, r.top, r.left + r.width, r.top + r.height};
        HBRUSH brush = CreateSolidBrush(ColourOf(history::RgbOf(r.fill)));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
}

}  // namespace

// The cursor's label box covers the lines under it, so its text reads on any reading.
void PaintLayout(HDC dc, const history::ChartLayout& layout, HFONT font) {
    using history::Align;
    FillRects(dc, layout.rects, false);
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
    FillRects(dc, layout.rects, true);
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

RgbPicture ChartPicture(const history::ChartLayout& layout, HFONT font) {
    RgbPicture picture;
    if (layout.width < 1 || layout.height < 1) return picture;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = layout.width;
    info.bmiHeader.biHeight = -layout.height;  // rows from the top, as the PNG has them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    HDC memory = CreateCompatibleDC(nullptr);
    if (memory == nullptr) return picture;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        DeleteDC(memory);
        return picture;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    PaintLayout(memory, layout, font);
    GdiFlush();
    // A DIB's rows are padded to whole 32-bit words, and its pixels are blue, green, red.
    const auto width = static_cast<std::size_t>(layout.width);
    const auto height = static_cast<std::size_t>(layout.height);
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    const auto* rows = static_cast<const std::uint8_t*>(bits);
    picture.width = layout.width;
    picture.height = layout.height;
    picture.rgb.resize(width * height * 3);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* in = rows + y * stride;
        std::uint8_t* out = picture.rgb.data() + y * width * 3;
        for (std::size_t x = 0; x < width; ++x) {
            out[x * 3] = in[x * 3 + 2];
            out[x * 3 + 1] = in[x * 3 + 1];
            out[x * 3 + 2] = in[x * 3];
        }
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return picture;
}

bool WriteWholeFile(const std::wstring& path, const std::vector<std::uint8_t>& bytes,
                    std::string& reason) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = SystemMessage(GetLastError());
        return false;
    }
    // A picture is far below the 4 GB one WriteFile takes, but the file need not be.
    constexpr std::size_t kMostAtOnce = 1u << 30;
    std::size_t at = 0;
    DWORD error = ERROR_SUCCESS;
    while (at < bytes.size() && error == ERROR_SUCCESS) {
        const auto size = static_cast<DWORD>(std::min(bytes.size() - at, kMostAtOnce));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + at, size, &written, nullptr)) {
            error = GetLastError();
        } else if (written == 0) {
            error = ERROR_DISK_FULL;  // the disk took nothing and said nothing
        }
        at += written;
    }
    if (error == ERROR_SUCCESS && !FlushFileBuffers(file)) error = GetLastError();
    CloseHandle(file);
    if (error == ERROR_SUCCESS) return true;
    reason = SystemMessage(error);
    DeleteFileW(path.c_str());  // half a picture is no picture
    return false;
}

std::wstring ChoosePicturePath(HWND owner, const std::wstring& title, const std::wstring& folder,
                               const std::wstring& proposed) {
    FileQuestion question;
    question.owner = owner;
    question.save = true;
    question.title = title.c_str();
    question.filter = L"PNG (*.png)\0*.png\0";
    question.defaultExtension = L"png";
    question.folder = folder;
    question.proposed = proposed;
    question.flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    return AskForFile(question);
}

}  // namespace pelmar
