// The counter of what a module makes of the window system: it sees a handle
// from the redirected call that made it until the handle is freed, by
// whatever path.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "gui_resources.h"

namespace {

using simhost::GuiCounts;
using simhost::GuiResourceCounter;

// One kind of resource: how to make it, how to free it, and which count it is expected to move.
// The free function has to suit the kind, for instance DeleteDC for a device context and
// ImageList_Destroy for an image list.
struct MadeCase {
    const char* what;
    int GuiCounts::*field;
    std::function<void*()> make;
    std::function<void(void*)> free;
};

// The real DeleteObject, not the watched module's redirected import.
BOOL DeleteObjectBehindTheCounter(HGDIOBJ object) {
    using DeleteObjectFn = BOOL(WINAPI*)(HGDIOBJ);
    // GetProcAddress takes the address from gdi32's export table, so the call does not pass
    // through the import that Watch redirected.
    auto real = reinterpret_cast<DeleteObjectFn>(GetProcAddress(GetModuleHandleA("gdi32.dll"), "DeleteObject"));
    return real(object);
}

TEST(GuiResourceCounterTest, CountsWhatTheWatchedModuleMakesUntilItIsFreed) {
    GuiResourceCounter counter;
    // The null name stands for the running executable, so the calls made by this test itself are
    // the watched ones. A result of 0 would mean nothing was redirected and the counts below would
    // prove nothing.
    ASSERT_GT(counter.Watch(GetModuleHandleA(nullptr)), 0);
    const MadeCase cases[] = {
        {"bitmap", &GuiCounts::gdiObjects, [] { return static_cast<void*>(CreateBitmap(4, 4, 1, 1, nullptr)); },
         [](void* h) { DeleteObject(static_cast<HGDIOBJ>(h)); }},
        {"bitmap freed behind the counter", &GuiCounts::gdiObjects,
         [] { return static_cast<void*>(CreateBitmap(4, 4, 1, 1, nullptr)); },
         [](void* h) { DeleteObjectBehindTheCounter(static_cast<HGDIOBJ>(h)); }},
        {"memory DC", &GuiCounts::gdiObjects, [] { return static_cast<void*>(CreateCompatibleDC(nullptr)); },
         [](void* h) { DeleteDC(static_cast<HDC>(h)); }},
        {"brush", &GuiCounts::gdiObjects, [] { return static_cast<void*>(CreateSolidBrush(RGB(1, 2, 3))); },
         [](void* h) { DeleteObject(static_cast<HGDIOBJ>(h)); }},
        {"image list", &GuiCounts::imageLists,
         [] { return static_cast<void*>(ImageList_Create(16, 16, ILC_COLOR8, 1, 0)); },
         [](void* h) { ImageList_Destroy(static_cast<HIMAGELIST>(h)); }},
        {"window", &GuiCounts::windows,
         [] {
             // STATIC is a system window class, so nothing has to be registered first.
             return static_cast<void*>(
                 CreateWindowExA(0, "STATIC", "counted", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
         },
         [](void* h) { DestroyWindow(static_cast<HWND>(h)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, so the check is on the difference and does not assume a count
        // of zero.
        const GuiCounts before = counter.Live();
        void* handle = c.make();
        ASSERT_NE(handle, nullptr);
        GuiCounts expected = before;
        // One field goes up and the whole struct is compared, so an image list, for example, must
        // not show up among the GDI objects as well.
        ++(expected.*c.field);
        EXPECT_EQ(counter.Live(), expected) << simhost::FormatGuiCounts(counter.Live());
        c.free(handle);
        EXPECT_EQ(counter.Live(), before) << simhost::FormatGuiCounts(counter.Live());
    }
}

TEST(GuiResourceCounterTest, WhatIsMadeOutsideTheRedirectedImportsIsNotCounted) {
    GuiResourceCounter counter;
    ASSERT_GT(counter.Watch(GetModuleHandleA(nullptr)), 0);
    using CreateBitmapFn = HBITMAP(WINAPI*)(int, int, UINT, UINT, const void*);
    auto real = reinterpret_cast<CreateBitmapFn>(GetProcAddress(GetModuleHandleA("gdi32.dll"), "CreateBitmap"));
    HBITMAP bitmap = real(4, 4, 1, 1, nullptr);
    ASSERT_NE(bitmap, nullptr);
    // The counter is fresh and the bitmap came from the address in gdi32, so the plain zero can be
    // tested without a reading taken before.
    EXPECT_EQ(counter.Live().gdiObjects, 0);
    DeleteObjectBehindTheCounter(bitmap);
}

}  // namespace
