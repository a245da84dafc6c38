/*
 * Checks, for tests, that a control really shows its content, and answers with an empty string or
 * a description of the mismatch. The picture check draws the bitmap and the control onto two
 * canvases of equal size and compares them pixel by pixel. The text check has GDI measure the
 * wrapped text and compares that with the client area.
 */
#include "shown_picture.h"

#include <vector>

#include "canvas.h"

namespace support {

namespace {

std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

std::string PictureShownWhole(HWND control) {
    const HBITMAP picture = reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP size{};
    if (!picture || !GetObjectA(picture, sizeof size, &size)) return "no bitmap in the control";
    RECT client{};
    GetClientRect(control, &client);
    if (client.right != size.bmWidth || client.bottom != size.bmHeight)
        return "client area " + Size(client.right, client.bottom) + ", bitmap " + Size(size.bmWidth, size.bmHeight);

    Canvas bitmap(size.bmWidth, size.bmHeight), shown(size.bmWidth, size.bmHeight);
    if (!bitmap.bits || !shown.bits) return "no canvas to compare on";
    {
        // The block ends before the control draws: a bitmap can be selected into only one DC at a
        // time. Inside it, the selection is declared after the DC and so is undone before the DC
        // is deleted.
        winkit::unique_hdc source(CreateCompatibleDC(nullptr));
        auto in = winkit::SelectObjectScoped(source.get(), picture);
        BitBlt(bitmap.dc(), 0, 0, size.bmWidth, size.bmHeight, source.get(), 0, 0, SRCCOPY);
    }
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shown.dc()), PRF_CLIENT);
    // GDI may batch drawing calls, so they are flushed before pixels are read back.
    GdiFlush();
    int differing = 0;
    std::string first;
    for (int y = 0; y < size.bmHeight; ++y)
        for (int x = 0; x < size.bmWidth; ++x)
            if (bitmap.At(x, y) != shown.At(x, y) && differing++ == 0)
                first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return differing ? std::to_string(differing) + " pixels differ from the bitmap's," + first : std::string();
}

std::string TextFits(HWND control) {
    char text[512] = {0};
    GetWindowTextA(control, text, sizeof text);
    RECT client{};
    GetClientRect(control, &client);
    winkit::unique_hdc_window dc = winkit::GetDCScoped(control);
    auto font = winkit::SelectObjectScoped(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    // DT_CALCRECT draws nothing: it grows the height to hold the wrapped lines, and widens the
    // rectangle if a single word is wider than it. That is why both right and bottom are compared.
    RECT needed{0, 0, client.right, 0};
    DrawTextA(dc.get(), text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    if (needed.right <= client.right && needed.bottom <= client.bottom) return {};
    return "client area " + Size(client.right, client.bottom) + ", the text wrapped at its width " +
           Size(needed.right, needed.bottom);
}

}  // namespace support
