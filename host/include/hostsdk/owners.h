#pragma once

// Owners named after their release call, in the manner of WIL's unique_any:
// one owner per handle, moved and never copied, released when it goes out of
// scope or when reset. The host's borrowed things (a viewport acquired, a
// control interface got) are owned the same way, so that every path gives
// them back.

#include <windows.h>
#include <commctrl.h>

#include <utility>

#include "hostsdk/controls.h"
#include "hostsdk/services.h"

template <typename Handle, typename Release>
class unique_any {
public:
    unique_any() = default;
    explicit unique_any(Handle handle, Release release = Release()) : handle_(handle), release_(release) {}
    ~unique_any() { reset(); }

    unique_any(const unique_any&) = delete;
    unique_any& operator=(const unique_any&) = delete;
    unique_any(unique_any&& other) noexcept : handle_(other.release()), release_(other.release_) {}
    unique_any& operator=(unique_any&& other) noexcept {
        if (this != &other) {
            reset(other.release());
            release_ = other.release_;
        }
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle(); }
    Handle operator->() const { return handle_; }

    // Releases what is held now and takes the new handle.
    void reset(Handle handle = Handle()) {
        if (handle_ != Handle()) release_(handle_);
        handle_ = handle;
    }
    // Gives the handle up without releasing it.
    Handle release() { return std::exchange(handle_, Handle()); }

private:
    Handle handle_ = Handle();
    Release release_ = Release();
};

// The release calls.
struct FreeLibraryCall {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
struct FindCloseCall {
    void operator()(HANDLE find) const { FindClose(find); }
};
struct DeleteObjectCall {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DeleteDCCall {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct DestroyWindowCall {
    void operator()(HWND window) const { DestroyWindow(window); }
};
struct DestroyCursorCall {
    void operator()(HCURSOR cursor) const { DestroyCursor(cursor); }
};
struct DestroyMenuCall {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct UnhookWindowsHookExCall {
    void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
struct ReleaseDCCall {
    HWND window = nullptr;
    void operator()(HDC dc) const { ReleaseDC(window, dc); }
};
// Puts back the object that a SelectObject replaced.
struct SelectObjectCall {
    HDC dc = nullptr;
    void operator()(HGDIOBJ previous) const { SelectObject(dc, previous); }
};
struct ReturnViewportCall {
    Interface* ip = nullptr;
    void operator()(Viewport* viewport) const { ip->ReturnViewport(viewport); }
};
struct ReleaseISpinnerCall {
    void operator()(ISpinnerControl* spinner) const { ReleaseISpinner(spinner); }
};
struct ReleaseICustButtonCall {
    void operator()(ICustButton* button) const { ReleaseICustButton(button); }
};

// FindFirstFile's invalid value is not null: keep null for "none" and turn
// INVALID_HANDLE_VALUE into it where the handle is made.
using unique_hmodule = unique_any<HMODULE, FreeLibraryCall>;
using unique_hfind = unique_any<HANDLE, FindCloseCall>;
using unique_hgdiobj = unique_any<HGDIOBJ, DeleteObjectCall>;
using unique_hbitmap = unique_any<HBITMAP, DeleteObjectCall>;
using unique_hbrush = unique_any<HBRUSH, DeleteObjectCall>;
using unique_hpen = unique_any<HPEN, DeleteObjectCall>;
using unique_hfont = unique_any<HFONT, DeleteObjectCall>;
using unique_hdc = unique_any<HDC, DeleteDCCall>;
using unique_hdc_window = unique_any<HDC, ReleaseDCCall>;
using unique_hwnd = unique_any<HWND, DestroyWindowCall>;
using unique_hmenu = unique_any<HMENU, DestroyMenuCall>;
using unique_hhook = unique_any<HHOOK, UnhookWindowsHookExCall>;
using unique_select_object = unique_any<HGDIOBJ, SelectObjectCall>;
using unique_viewport = unique_any<Viewport*, ReturnViewportCall>;
using unique_spinner = unique_any<ISpinnerControl*, ReleaseISpinnerCall>;
using unique_button = unique_any<ICustButton*, ReleaseICustButtonCall>;

inline unique_hfind FindFirstFileScoped(const char* pattern, WIN32_FIND_DATAA& data) {
    HANDLE find = FindFirstFileA(pattern, &data);
    return unique_hfind(find == INVALID_HANDLE_VALUE ? nullptr : find);
}

inline unique_hdc_window GetDCScoped(HWND window) { return unique_hdc_window(GetDC(window), ReleaseDCCall{window}); }

inline unique_select_object SelectObjectScoped(HDC dc, HGDIOBJ object) {
    return unique_select_object(SelectObject(dc, object), SelectObjectCall{dc});
}

// The active viewport, given back when the owner goes.
inline unique_viewport AcquireActiveViewportScoped(Interface* ip) {
    return unique_viewport(ip->AcquireActiveViewport(), ReturnViewportCall{ip});
}

inline unique_button GetICustButtonScoped(HWND button) { return unique_button(GetICustButton(button)); }

// BeginPaint and EndPaint around one WM_PAINT.
class unique_hdc_paint {
public:
    explicit unique_hdc_paint(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~unique_hdc_paint() {
        if (dc_) EndPaint(window_, &paint_);
    }
    unique_hdc_paint(const unique_hdc_paint&) = delete;
    unique_hdc_paint& operator=(const unique_hdc_paint&) = delete;

    HDC get() const { return dc_; }
    const PAINTSTRUCT& paint() const { return paint_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};
