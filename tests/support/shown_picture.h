#pragma once

#include <windows.h>

#include <string>

namespace support {

// How a picture control (an SS_BITMAP static) frames its bitmap, in words:
// "bitmap W x H, window W x H, client W x H", and ", client edge" when its
// window has one.
std::string PictureFrame(HWND control);

// Whether a static's text, wrapped at its width in its font, fits its
// client area: empty when it does, else its size and the text's.
std::string TextFits(HWND control);

}  // namespace support
