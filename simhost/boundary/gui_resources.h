#pragma once

#include <windows.h>

#include <string>

namespace simhost {

// What a plug-in made of the window system and has not freed. Wine's
// GetGuiResources always says 0, so the host counts for itself: it redirects
// the plug-in's imports of the calls that make and free GDI objects, image
// lists and windows, and watches the plug-in's dialogs go, noting the images
// their picture controls still hold (Windows frees those with the control,
// Wine does not: a plug-in that does not take them back leaks them there).
struct GuiCounts {
    int gdiObjects = 0;  // bitmaps, images, DCs, brushes, pens, fonts, regions made and alive
    int imageLists = 0;  // made and not destroyed
    int windows = 0;     // made with CreateWindowExA/CreateDialogParamA and alive
    int pictures = 0;    // images left alive by the picture controls of dialogs that went
};

bool operator==(const GuiCounts& a, const GuiCounts& b);
inline bool operator!=(const GuiCounts& a, const GuiCounts& b) { return !(a == b); }
std::string FormatGuiCounts(const GuiCounts& counts);  // "3 GDI objects, 0 image lists, ..."

// One per process, on the host's UI thread.
class GuiResourceCounter {
public:
    GuiResourceCounter();  // installs its hook on the calling thread
    ~GuiResourceCounter();
    GuiResourceCounter(const GuiResourceCounter&) = delete;
    GuiResourceCounter& operator=(const GuiResourceCounter&) = delete;

    // Redirects the module's imports; returns how many entries it redirected.
    int Watch(HMODULE module);
    GuiCounts Live() const;

    // Every window of the calling thread, top-level and child: the host's own
    // as well as any made for the plug-in.
    static int ThreadWindows();
};

// The memory this process's allocations hold, in bytes, 0 when the system
// does not tell: the commit charge on Windows; under Wine the process's
// anonymous resident pages. The pages of mapped files (the libraries' code)
// are not counted: Linux may page them out and in again at any time, and
// does so more on a busy machine, which made a resident set wander by tens
// to hundreds of kilobytes a reload.
std::size_t PrivateBytes();

}  // namespace simhost
