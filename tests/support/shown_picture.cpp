/*
 * Measures static controls through window messages and GDI and puts the result in words, so that a
 * test can compare or print it. Neither function changes the control.
 */
#include "shown_picture.h"

#include "owners.h"

namespace support {

namespace {

std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

std::string PictureFrame(HWND control) {
    const HBITMAP picture = reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP size{};
    if (!picture || !GetObjectA(picture, sizeof size, &size)) return "no bitmap in the control";
    RECT window{}, client{};
    GetWindowRect(control, &window);
    GetClientRect(control, &client);
    const bool edge = (GetWindowLongPtrA(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
    return "bitmap " + Size(size.bmWidth, size.bmHeight) + ", window " +
           Size(window.right - window.left, window.bottom - window.top) + ", client " +
           Size(client.right, client.bottom) + (edge ? ", client edge" : "");
}

std::string TextFits(HWND control) {
    char text[512] = {0};
    GetWindowTextA(control, text, sizeof text);
    RECT client{};
    GetClientRect(control, &client);
    winkit::unique_hdc_window dc = winkit::GetDCScoped(control);
    // Declared after dc, so it goes first: the earlier font is selected back before the DC is
    // released.
    auto font = winkit::SelectObjectScoped(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT needed{0, 0, client.right, 0};
    // DT_CALCRECT draws nothing. It sets the bottom to the wrapped height, and pushes the right
    // edge past the client width only when a single word is too wide to wrap.
    DrawTextA(dc.get(), text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    if (needed.right <= client.right && needed.bottom <= client.bottom) return {};
    return "client area " + Size(client.right, client.bottom) + ", the text wrapped at its width " +
           Size(needed.right, needed.bottom);
}

}  // namespace support
