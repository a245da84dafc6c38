#include "render.h"

#include "dib_canvas.h"
#include "drawn_text.h"
#include "host.h"
#include "owners.h"
#include "png_file.h"
#include "text.h"

namespace simhost {

namespace {

constexpr int ViewWidth = 400, ViewHeight = 300, PanelWidth = 220;

}  // namespace

bool SavePicture(Host& host, const std::string& path, const std::string& title, std::string& error) {
    if (!HasPngExtension(path)) {
        error = ShownText(path) + ": a picture is saved as PNG, to a name ending in .png";
        return false;
    }
    // Refused before anything is drawn; the file's writing refuses it too.
    const std::string why = WhyNoFileName(path);
    if (!why.empty()) {
        error = ShownText(path) + ": " + why;
        return false;
    }
    const int width = 2 * ViewWidth + PanelWidth, height = PictureTitleHeight + 2 * ViewHeight;
    DibCanvas canvas(width, height, 24);
    if (!canvas.Ready()) {
        error = "cannot make a bitmap to draw into";
        return false;
    }
    HDC dc = canvas.dc.get();
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    {
        RECT strip{0, 0, width, PictureTitleHeight};
        winkit::unique_hbrush background(CreateSolidBrush(PictureTitleBackground));
        FillRect(dc, &strip, background.get());
        SetBkMode(dc, TRANSPARENT);
        auto font = winkit::SelectObjectScoped(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawText(dc, 6, (PictureTitleHeight - 13) / 2, title, PictureTitleColour);
    }
    for (int i = 0; i < host.ViewportCount() && i < 4; ++i)
        DrawViewport(dc, host, i, {LONG((i % 2) * ViewWidth), LONG(PictureTitleHeight + (i / 2) * ViewHeight)});
    if (HWND page = host.PanelPage())
        DrawPanelPage(dc, page, {2 * ViewWidth, PictureTitleHeight}, PanelWidth, 2 * ViewHeight);
    GdiFlush();
    return WritePngFile(path, canvas.bits, width, height, canvas.stride, error);
}

}  // namespace simhost
