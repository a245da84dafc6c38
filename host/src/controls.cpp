// The custom controls' entry points: registering the three classes, the
// colour manager and centring a window.

#include "control_base.h"
#include "observer.h"

namespace {

class HostColorManager final : public IColorManager {
public:
    COLORREF ColorByIndex(int index) override {
        ReportCall("ColorByIndex", "%d", index);
        return HostColour(index);
    }
};

HostColorManager colorManager;

}  // namespace

BOOL InitCustomControls(HINSTANCE module) {
    ReportLibraryCall("InitCustomControls", module ? "module" : "none");
    // Tooltips come from the common controls.
    INITCOMMONCONTROLSEX common{sizeof common, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    HINSTANCE library = LibraryInstance();
    bool spinner = RegisterSpinnerClass(library);
    bool edit = RegisterCustEditClass(library);
    bool button = RegisterCustButtonClass(library);
    return spinner && edit && button;
}

IColorManager* GetColorManager() {
    ReportLibraryCall("GetColorManager", "");
    return &colorManager;
}

void CenterWindow(HWND window, HWND parent) {
    ReportCall("CenterWindow", "window, %s", parent ? "parent" : "none");
    RECT own;
    if (!GetWindowRect(window, &own)) return;
    RECT area;
    if (!parent || !GetWindowRect(parent, &area)) SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    POINT topLeft{area.left + ((area.right - area.left) - (own.right - own.left)) / 2,
                  area.top + ((area.bottom - area.top) - (own.bottom - own.top)) / 2};
    // A child window is placed in its parent's client coordinates.
    if (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) MapWindowPoints(HWND_DESKTOP, GetParent(window), &topLeft, 1);
    SetWindowPos(window, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
