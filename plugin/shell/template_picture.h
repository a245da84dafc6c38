#pragma once

#include <windows.h>

// Frees the bitmap that a picture control (an SS_BITMAP static) loaded from
// the dialog template. Windows frees such a bitmap with its control and
// Wine does not; taken back from the control first, it is the caller's on
// both. Call it while the control still exists: at the dialog's WM_DESTROY.
void FreeTemplatePicture(HWND dialog, int control);
