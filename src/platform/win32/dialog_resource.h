// The dialog template from the program's resources, made ready for a run whose window is
// shown only once the dialog initialisation is over.
#pragma once

#include "platform/win32/windows_api.h"

#include <vector>

namespace pelmar {

// A copy of dialog resource `id` with its visible style taken away, so that creating the
// dialog does not show it; empty when the module has no such dialog.
std::vector<unsigned char> HiddenDialogTemplate(HINSTANCE module, int id);

// The same on template bytes in memory (either template layout); false when they are too
// short to hold a style.
bool ClearVisibleStyle(std::vector<unsigned char>& bytes);

// The point size of an extended template's font, which every dialog unit follows; 0 when the
// bytes are no extended template with a font.
int DialogFontPoints(const std::vector<unsigned char>& bytes);
// Sets it; false where DialogFontPoints finds none.
bool SetDialogFontPoints(std::vector<unsigned char>& bytes, int points);

}  // namespace pelmar
