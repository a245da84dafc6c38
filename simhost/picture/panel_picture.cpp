#include "render.h"

#include <algorithm>
#include <vector>

#include "child_windows.h"
#include "dib_canvas.h"
#include "owners.h"

namespace simhost {

void DrawPanelPage(HDC dc, HWND page, POINT origin, int maxWidth, int maxHeight) {
    // The page draws itself into a bitmap of its own size, which then goes to its place.
    RECT r;
    GetWindowRect(page, &r);
    const int pageWidth = std::min<int>(r.right - r.left, maxWidth);
    const int pageHeight = std::min<int>(r.bottom - r.top, maxHeight);
    if (pageWidth <= 0 || pageHeight <= 0) return;
    DibCanvas panel(pageWidth, pageHeight, 32);
    if (!panel.Ready()) return;
    RECT pageArea{0, 0, panel.width, panel.height};
    FillRect(panel.dc.get(), &pageArea, GetSysColorBrush(COLOR_BTNFACE));
    SendMessageA(page, WM_PRINT, reinterpret_cast<WPARAM>(panel.dc.get()), PRF_CLIENT | PRF_ERASEBKGND);
    // Each control draws itself at its place on the page; the frames first, as they lie under the rest.
    std::vector<HWND> controls;
    for (HWND child : winkit::ChildWindows(page)) {
        char cls[32] = {0};
        GetClassNameA(child, cls, sizeof cls);
        const bool frame =
            lstrcmpiA(cls, "Button") == 0 && (GetWindowLongPtrA(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
        controls.insert(frame ? controls.begin() : controls.end(), child);
    }
    for (HWND child : controls) {
        RECT c;
        GetWindowRect(child, &c);
        MapWindowPoints(HWND_DESKTOP, page, reinterpret_cast<POINT*>(&c), 2);
        if (c.right <= c.left || c.bottom <= c.top) continue;
        DibCanvas control(c.right - c.left, c.bottom - c.top, 32);
        if (!control.Ready()) continue;
        // A control draws over what lies under it already.
        BitBlt(control.dc.get(), 0, 0, control.width, control.height, panel.dc.get(), c.left, c.top, SRCCOPY);
        SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(control.dc.get()), PRF_CLIENT | PRF_NONCLIENT);
        BitBlt(panel.dc.get(), c.left, c.top, control.width, control.height, control.dc.get(), 0, 0, SRCCOPY);
    }
    BitBlt(dc, origin.x, origin.y, panel.width, panel.height, panel.dc.get(), 0, 0, SRCCOPY);
}

}  // namespace simhost
