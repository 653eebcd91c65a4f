// The chart's layout painted with GDI, on the screen and into a picture: the window's paint
// and "Сохранить рисунок…" draw the same primitives the same way, so the saved file is the
// chart as drawn. Then the picture's file: a PNG written through the system's file calls.
#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>
#include <string>
#include <vector>

#include "history/chart_layout.h"
#include "res/png/png_image.h"

namespace pelmar {

// Draws the primitives as they are: rectangles, then lines, then the cursor's label boxes,
// then texts in `font`.
void PaintLayout(HDC dc, const history::ChartLayout& layout, HFONT font);

// The layout painted into a 24-bit DIB section of its own size; no pixels when it has none
// or the system gives no bitmap.
RgbPicture ChartPicture(const history::ChartLayout& layout, HFONT font);

// `bytes` as the whole file at `path` (made anew, or emptied first): false with the system's
// reason, and no part of a file left behind, when it cannot be written whole.
bool WriteWholeFile(const std::wstring& path, const std::vector<std::uint8_t>& bytes,
                    std::string& reason);

// The system's save dialog for a PNG file, titled `title`, starting in `folder` with
// `proposed` as the name, asking before it replaces a file; the path chosen, or empty when
// the operator cancelled.
std::wstring ChoosePicturePath(HWND owner, const std::wstring& title, const std::wstring& folder,
                               const std::wstring& proposed);

}  // namespace pelmar
