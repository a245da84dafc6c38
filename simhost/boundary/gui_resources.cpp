#include "gui_resources.h"

#include <commctrl.h>
#include <psapi.h>

#include <set>
#include <vector>

#include "imports.h"

namespace simhost {

namespace {

// Sets, so that a handle value the system reuses, or one noted twice, counts once.
std::set<HGDIOBJ> gdiMade;
std::set<HIMAGELIST> listsMade;
std::set<HWND> windowsMade;
// Images that static controls held when their window began to be destroyed; Alive later removes
// those that no longer exist.
std::set<HGDIOBJ> picturesLeft;
std::vector<HMODULE> watched;
HHOOK destroyHook = nullptr;

// Notes a handle and passes it through unchanged, so a wrapper can return the result directly. A
// failed creation gives null and is not noted.
template <typename T>
T Made(T handle) {
    if (handle) gdiMade.insert(reinterpret_cast<HGDIOBJ>(handle));
    return handle;
}

HBITMAP WINAPI LoadBitmapCounted(HINSTANCE m, LPCSTR name) { return Made(LoadBitmapA(m, name)); }
HANDLE WINAPI LoadImageCounted(HINSTANCE m, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    HANDLE image = LoadImageA(m, name, type, cx, cy, flags);
    // Shared images belong to the system, icons and cursors are not GDI objects.
    return (type == IMAGE_BITMAP && !(flags & LR_SHARED)) ? Made(image) : image;
}
HANDLE WINAPI CopyImageCounted(HANDLE h, UINT type, int cx, int cy, UINT flags) {
    // With LR_COPYDELETEORG the original goes without a DeleteObject call, so its handle stays
    // noted until Alive finds it dead.
    HANDLE image = CopyImage(h, type, cx, cy, flags);
    return type == IMAGE_BITMAP ? Made(image) : image;
}
HBITMAP WINAPI CreateBitmapCounted(int w, int h, UINT planes, UINT bits, const void* data) {
    return Made(CreateBitmap(w, h, planes, bits, data));
}
HBITMAP WINAPI CreateCompatibleBitmapCounted(HDC dc, int w, int h) { return Made(CreateCompatibleBitmap(dc, w, h)); }
HBITMAP WINAPI CreateDIBSectionCounted(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                       DWORD offset) {
    return Made(CreateDIBSection(dc, info, usage, bits, section, offset));
}
HDC WINAPI CreateCompatibleDCCounted(HDC dc) { return Made(CreateCompatibleDC(dc)); }
HBRUSH WINAPI CreateSolidBrushCounted(COLORREF c) { return Made(CreateSolidBrush(c)); }
HBRUSH WINAPI CreateBrushIndirectCounted(const LOGBRUSH* b) { return Made(CreateBrushIndirect(b)); }
HPEN WINAPI CreatePenCounted(int style, int width, COLORREF c) { return Made(CreatePen(style, width, c)); }
HFONT WINAPI CreateFontIndirectCounted(const LOGFONTA* f) { return Made(CreateFontIndirectA(f)); }
HRGN WINAPI CreateRectRgnCounted(int l, int t, int r, int b) { return Made(CreateRectRgn(l, t, r, b)); }

BOOL WINAPI DeleteObjectCounted(HGDIOBJ object) {
    const BOOL deleted = DeleteObject(object);
    // Only a successful delete takes the handle off; an object that could not be deleted still
    // counts.
    if (deleted) gdiMade.erase(object);
    return deleted;
}
BOOL WINAPI DeleteDCCounted(HDC dc) {
    const BOOL deleted = DeleteDC(dc);
    if (deleted) gdiMade.erase(dc);
    return deleted;
}

HIMAGELIST WINAPI ImageListCreateCounted(int cx, int cy, UINT flags, int initial, int grow) {
    HIMAGELIST list = ImageList_Create(cx, cy, flags, initial, grow);
    if (list) listsMade.insert(list);
    return list;
}
BOOL WINAPI ImageListDestroyCounted(HIMAGELIST list) {
    // Live has no test for a dead image list, so while a counter runs its list count falls only
    // through this erase.
    listsMade.erase(list);
    return ImageList_Destroy(list);
}

HWND WINAPI CreateWindowExCounted(DWORD exStyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int w, int h,
                                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    HWND window = CreateWindowExA(exStyle, cls, name, style, x, y, w, h, parent, menu, instance, param);
    if (window) windowsMade.insert(window);
    return window;
}
HWND WINAPI CreateDialogParamCounted(HINSTANCE m, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    // The system itself creates the controls of the template, not the module through its imports,
    // so a dialog is noted as one window.
    HWND window = CreateDialogParamA(m, name, parent, proc, param);
    if (window) windowsMade.insert(window);
    return window;
}

bool IsWatched(HINSTANCE module) {
    for (HMODULE m : watched)
        if (m == module) return true;
    return false;
}

BOOL CALLBACK NoteChildPicture(HWND child, LPARAM) {
    // A longer class name is cut to 15 characters, which still cannot match "Static".
    char cls[16] = {0};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") != 0) return TRUE;
    // The type is a value in the low bits, not a set of flags, so it is masked and compared whole:
    // 0x5000000E & 0x1F leaves 0x0E, SS_BITMAP.
    const LONG_PTR kind = GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK;
    if (kind != SS_BITMAP && kind != SS_ENHMETAFILE) return TRUE;
    if (auto image = reinterpret_cast<HGDIOBJ>(SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0)))
        picturesLeft.insert(image);
    return TRUE;
}

LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_DESTROYWND) {
        HWND window = reinterpret_cast<HWND>(wParam);
        // Runs for windows of the thread whoever made them; erasing one that was never noted does
        // nothing.
        windowsMade.erase(window);
        // The pictures are read while the dialog still stands: once it has
        // gone only the images can be asked whether they still exist.
        if (IsWatched(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE))))
            EnumChildWindows(window, NoteChildPicture, 0);
    }
    // The result goes back to the system, where a nonzero value would prevent the window's
    // destruction.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

template <typename Set>
int Alive(Set& handles) {
    // GetObjectType gives 0 for a handle that is no longer a GDI object. This catches objects
    // freed without passing through the wrappers; erase returns the next position, so the walk
    // goes on after a removal.
    for (auto it = handles.begin(); it != handles.end();)
        it = GetObjectType(*it) == 0 ? handles.erase(it) : std::next(it);
    return static_cast<int>(handles.size());
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK CountTree(HWND window, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    // EnumChildWindows already descends to grandchildren, so CountWindow must not recurse or they
    // would count twice. A dialog with three controls adds 4.
    EnumChildWindows(window, CountWindow, count);
    return TRUE;
}

}  // namespace

bool operator==(const GuiCounts& a, const GuiCounts& b) {
    return a.gdiObjects == b.gdiObjects && a.imageLists == b.imageLists && a.windows == b.windows &&
           a.pictures == b.pictures;
}

std::string FormatGuiCounts(const GuiCounts& c) {
    return std::to_string(c.gdiObjects) + " GDI object(s), " + std::to_string(c.imageLists) + " image list(s), " +
           std::to_string(c.windows) + " window(s), " + std::to_string(c.pictures) + " picture image(s) left";
}

GuiResourceCounter::GuiResourceCounter() {
    gdiMade.clear();
    listsMade.clear();
    windowsMade.clear();
    picturesLeft.clear();
    watched.clear();
    // The thread id limits the hook to windows of the constructing thread. If hooking fails, Live
    // still drops dead windows through IsWindow, but no pictures are collected.
    destroyHook = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
}

// Only the hook and the watch list end here. The redirected imports stay, so wrappers called later
// go on filling the sets until the next constructor clears them.
GuiResourceCounter::~GuiResourceCounter() {
    if (destroyHook) UnhookWindowsHookEx(destroyHook);
    destroyHook = nullptr;
    watched.clear();
}

int GuiResourceCounter::Watch(HMODULE module) {
    // The casts discard the types, so a wrapper must match the signature and calling convention of
    // the function it stands in for. The entries name the ANSI versions where a function has two.
    const ImportRedirect redirects[] = {
        {"user32.dll", "LoadBitmapA", reinterpret_cast<void*>(&LoadBitmapCounted)},
        {"user32.dll", "LoadImageA", reinterpret_cast<void*>(&LoadImageCounted)},
        {"user32.dll", "CopyImage", reinterpret_cast<void*>(&CopyImageCounted)},
        {"user32.dll", "CreateWindowExA", reinterpret_cast<void*>(&CreateWindowExCounted)},
        {"user32.dll", "CreateDialogParamA", reinterpret_cast<void*>(&CreateDialogParamCounted)},
        {"gdi32.dll", "CreateBitmap", reinterpret_cast<void*>(&CreateBitmapCounted)},
        {"gdi32.dll", "CreateCompatibleBitmap", reinterpret_cast<void*>(&CreateCompatibleBitmapCounted)},
        {"gdi32.dll", "CreateDIBSection", reinterpret_cast<void*>(&CreateDIBSectionCounted)},
        {"gdi32.dll", "CreateCompatibleDC", reinterpret_cast<void*>(&CreateCompatibleDCCounted)},
        {"gdi32.dll", "CreateSolidBrush", reinterpret_cast<void*>(&CreateSolidBrushCounted)},
        {"gdi32.dll", "CreateBrushIndirect", reinterpret_cast<void*>(&CreateBrushIndirectCounted)},
        {"gdi32.dll", "CreatePen", reinterpret_cast<void*>(&CreatePenCounted)},
        {"gdi32.dll", "CreateFontIndirectA", reinterpret_cast<void*>(&CreateFontIndirectCounted)},
        {"gdi32.dll", "CreateRectRgn", reinterpret_cast<void*>(&CreateRectRgnCounted)},
        {"gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&DeleteObjectCounted)},
        {"gdi32.dll", "DeleteDC", reinterpret_cast<void*>(&DeleteDCCounted)},
        {"comctl32.dll", "ImageList_Create", reinterpret_cast<void*>(&ImageListCreateCounted)},
        {"comctl32.dll", "ImageList_Destroy", reinterpret_cast<void*>(&ImageListDestroyCounted)},
    };
    // The list serves the destroy hook, which compares it with a window's instance handle;
    // watching a module twice lists it once.
    if (module && !IsWatched(module)) watched.push_back(module);
    return RedirectImports(module, redirects);
}

// Although const, this prunes the shared sets. A bitmap that a module made and a static control
// still held can count both as a GDI object and as a picture.
GuiCounts GuiResourceCounter::Live() const {
    GuiCounts counts;
    counts.gdiObjects = Alive(gdiMade);
    counts.imageLists = static_cast<int>(listsMade.size());
    // Catches windows whose destruction the hook did not see, such as those of another thread.
    for (auto it = windowsMade.begin(); it != windowsMade.end();)
        it = IsWindow(*it) ? std::next(it) : windowsMade.erase(it);
    counts.windows = static_cast<int>(windowsMade.size());
    counts.pictures = Alive(picturesLeft);
    return counts;
}

int GuiResourceCounter::ThreadWindows() {
    int count = 0;
    // Counts the thread's windows whoever created them, hidden ones included, unlike the window
    // count in Live.
    EnumThreadWindows(GetCurrentThreadId(), CountTree, reinterpret_cast<LPARAM>(&count));
    return count;
}

std::size_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PagefileUsage;
}

}  // namespace simhost
