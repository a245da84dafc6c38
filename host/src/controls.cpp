// The host's custom controls: registration, the colour manager, centring,
// and what the spinner, edit and button share.

#include <cstdarg>
#include <cstdio>

#include "controls_internal.h"
#include "hostside.h"
#include "observer.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

int interfacesLive = 0;

// The host's UI colours, by the index plug-ins ask for.
constexpr COLORREF HostColours[] = {
    RGB(197, 197, 197),  // 0 panel background
    RGB(0, 0, 0),        // 1 panel text
    RGB(255, 255, 255),  // 2 edit field background
    RGB(128, 128, 128),  // 3 disabled text
    RGB(255, 176, 36),   // 4 check-button highlight
    RGB(140, 140, 140),  // 5 pressed button face
    RGB(255, 255, 0),    // 6 active viewport border
};

class HostColorManager final : public IColorManager {
public:
    COLORREF ColorByIndex(int index) override {
        ReportCall("ColorByIndex", "%d", index);
        return HostColour(index);
    }
};

HostColorManager colorManager;

}  // namespace

COLORREF HostColour(int index) {
    if (index < 0 || index >= static_cast<int>(sizeof HostColours / sizeof HostColours[0])) return RGB(0, 0, 0);
    return HostColours[index];
}

HINSTANCE LibraryInstance() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

bool RegisterControlClass(HINSTANCE library, const char* name, WNDPROC procedure, LPCSTR cursor,
                          HBRUSH background) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(library, name, &existing)) return true;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Global, so that the dialog templates of any module can name it.
    windowClass.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = sizeof(void*);  // the control's object
    windowClass.hInstance = library;
    windowClass.hCursor = LoadCursorA(nullptr, cursor);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClassExA(&windowClass) != 0;
}

void ReportCall(const char* call, const char* format, ...) {
    char arguments[512];
    va_list list;
    va_start(list, format);
    std::vsnprintf(arguments, sizeof arguments, format, list);
    va_end(list);
    ReportLibraryCall(call, arguments);
}

void CountInterfaceHandedOut() { ++interfacesLive; }
void CountInterfaceReleased() { --interfacesLive; }
int ControlInterfacesLive() { return interfacesLive; }

bool IsWindowOfClass(HWND window, const char* className) {
    char name[64];
    return window && GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, className) == 0;
}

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
