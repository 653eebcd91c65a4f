// The Windows headers as this layer includes them: without min/max macros, without the
// MessageBox macro, which would rename the panel operation of that name, and without the
// IDOK and IDCANCEL macros, which the panel's identifiers of the same names and values
// replace.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, on which they build.
#include <commctrl.h>
#include <uxtheme.h>

#ifdef MessageBox
#undef MessageBox
#endif
#ifdef IDOK
#undef IDOK
#endif
#ifdef IDCANCEL
#undef IDCANCEL
#endif
