#pragma once

#include <windows.h>

#include <string>

namespace support {

// What a picture control (an SS_BITMAP static) shows of its bitmap: empty
// when its client area has the bitmap's size and draws every pixel of it as
// it is, else what differs, in words.
std::string PictureShownWhole(HWND control);

// Whether a static's text, wrapped at its width in its font, fits its
// client area: empty when it does, else its size and the text's.
std::string TextFits(HWND control);

}  // namespace support
