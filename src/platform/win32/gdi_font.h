// A GDI font owned for as long as the controls that show it.
#pragma once

#include "platform/win32/windows_api.h"

#include <memory>
#include <type_traits>

#include "panel/panel_window.h"

namespace pelmar {

struct GdiObjectDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using GdiFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

// The measurement area's fonts: the height, positive, is the character cell in pixels;
// ANSI character set, Swiss family, default pitch and the default precisions and quality.
// A face the system lacks is replaced by its font mapper.
GdiFont CreatePanelFont(const FontSpec& spec);

}  // namespace pelmar
