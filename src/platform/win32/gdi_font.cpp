// CreateFontW with the parameters of the measurement area's fonts.
#include "platform/win32/gdi_font.h"

#include "platform/win32/utf16_text.h"

namespace pelmar {

GdiFont CreatePanelFont(const FontSpec& spec) {
    const std::wstring face = Utf16(spec.face);
    return GdiFont(CreateFontW(spec.pixelHeight, 0, 0, 0, spec.weight, FALSE, FALSE, FALSE,
                               ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, face.c_str()));
}

}  // namespace pelmar
