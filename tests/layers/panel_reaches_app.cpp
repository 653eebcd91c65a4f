// Compiled with the panel's include roots only. These are includes panel/ may make, so they
// must be found:
#include "device/modes.h"
#include "link/drive_channel.h"
#include "panel/cpelmar_dlg.h"
#include "res/dialog_template.h"

// This one reaches up into app/ and must not be.
#include "app/cpelmar_app.h"
