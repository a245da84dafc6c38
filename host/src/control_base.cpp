// What the spinner, the edit field and the button share inside hostsdk.dll:
// the library's instance, class registration, the host's colours, and the
// report and count of the calls a plug-in makes.

#include <cstdarg>
#include <cstdio>

#include "control_base.h"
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

