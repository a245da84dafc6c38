#pragma once

// Pictures of the host: its four viewports drawn as wireframes with GDI, the
// open panel page beside them. The same drawing serves the saved PNG (into a
// DIB section, no display needed) and the live window.

#include <windows.h>

#include <string>

namespace simhost {

class Host;

// The border of the active viewport.
constexpr COLORREF ActiveViewportColour = RGB(255, 255, 0);

// GDI handles, each released by the call its name says.
struct ScopedDeleteObject {
    explicit ScopedDeleteObject(HGDIOBJ h) : handle(h) {}
    ~ScopedDeleteObject() {
        if (handle) DeleteObject(handle);
    }
    ScopedDeleteObject(const ScopedDeleteObject&) = delete;
    ScopedDeleteObject& operator=(const ScopedDeleteObject&) = delete;
    HGDIOBJ handle;
};

// Selects an object into a DC and puts the one it replaced back.
struct ScopedSelectObject {
    ScopedSelectObject(HDC dc, HGDIOBJ object) : dc(dc), previous(SelectObject(dc, object)) {}
    ~ScopedSelectObject() {
        if (previous) SelectObject(dc, previous);
    }
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;
    HDC dc;
    HGDIOBJ previous;
};

struct ScopedDeleteDC {
    explicit ScopedDeleteDC(HDC dc) : dc(dc) {}
    ~ScopedDeleteDC() {
        if (dc) DeleteDC(dc);
    }
    ScopedDeleteDC(const ScopedDeleteDC&) = delete;
    ScopedDeleteDC& operator=(const ScopedDeleteDC&) = delete;
    HDC dc;
};

// One viewport with its label and border, its window's size in pixels, its
// top left at `origin`.
void DrawViewport(HDC dc, Host& host, int index, POINT origin);

// The panel page and its controls as they show, its top left at `origin`,
// cut to the size given.
void DrawPanelPage(HDC dc, HWND page, POINT origin, int maxWidth, int maxHeight);

// False with the reason in `error` when the file cannot be written.
bool SavePicture(Host& host, const std::string& path, std::string& error);

}  // namespace simhost
