#pragma once

// Owners named after their release call, in the manner of WIL's unique_any:
// the release function is a template argument, one owner holds one handle,
// moves and never copies, and releases it when it goes out of scope or when
// reset. A handle whose release needs a second thing it was made with (the
// window of GetDC, the DC of SelectObject) keeps that beside it.

#include <windows.h>

#include <utility>

namespace winkit {

template <typename Handle, typename Release, Release release_fn>
class unique_any {
public:
    unique_any() = default;
    explicit unique_any(Handle handle) : handle_(handle) {}
    ~unique_any() { reset(); }

    unique_any(const unique_any&) = delete;
    unique_any& operator=(const unique_any&) = delete;
    unique_any(unique_any&& other) noexcept : handle_(other.release()) {}
    unique_any& operator=(unique_any&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle(); }
    Handle operator->() const { return handle_; }

    // Releases what is held now and takes the new handle.
    void reset(Handle handle = Handle()) {
        if (handle_ != Handle()) release_fn(handle_);
        handle_ = handle;
    }
    // Gives the handle up without releasing it.
    Handle release() { return std::exchange(handle_, Handle()); }

private:
    Handle handle_ = Handle();
};

// As unique_any, for a release call that takes the thing the handle came
// from first: ReleaseDC(window, dc), SelectObject(dc, previous).
template <typename Context, typename Handle, typename Release, Release release_fn>
class unique_any_with {
public:
    unique_any_with() = default;
    unique_any_with(Context context, Handle handle) : context_(context), handle_(handle) {}
    ~unique_any_with() { reset(); }

    unique_any_with(const unique_any_with&) = delete;
    unique_any_with& operator=(const unique_any_with&) = delete;
    unique_any_with(unique_any_with&& other) noexcept
        : context_(other.context_), handle_(other.release()) {}
    unique_any_with& operator=(unique_any_with&& other) noexcept {
        if (this != &other) {
            reset();
            context_ = other.context_;
            handle_ = other.release();
        }
        return *this;
    }

    Handle get() const { return handle_; }
    Context context() const { return context_; }
    explicit operator bool() const { return handle_ != Handle(); }
    Handle operator->() const { return handle_; }

    void reset() {
        if (handle_ != Handle()) release_fn(context_, handle_);
        handle_ = Handle();
    }
    Handle release() { return std::exchange(handle_, Handle()); }

private:
    Context context_ = Context();
    Handle handle_ = Handle();
};

// DeleteObject takes any GDI object; each kind gets its own owner type.
template <typename Object>
inline BOOL DeleteGdiObject(Object object) { return DeleteObject(object); }
inline HGDIOBJ RestoreSelection(HDC dc, HGDIOBJ previous) { return SelectObject(dc, previous); }

using unique_hmodule = unique_any<HMODULE, decltype(&::FreeLibrary), ::FreeLibrary>;
// FindFirstFile's invalid value is not null: FindFirstFileScoped keeps null
// for "none".
using unique_hfind = unique_any<HANDLE, decltype(&::FindClose), ::FindClose>;
using unique_hgdiobj = unique_any<HGDIOBJ, decltype(&::DeleteObject), ::DeleteObject>;
using unique_hbitmap = unique_any<HBITMAP, decltype(&DeleteGdiObject<HBITMAP>), DeleteGdiObject<HBITMAP>>;
using unique_hbrush = unique_any<HBRUSH, decltype(&DeleteGdiObject<HBRUSH>), DeleteGdiObject<HBRUSH>>;
using unique_hpen = unique_any<HPEN, decltype(&DeleteGdiObject<HPEN>), DeleteGdiObject<HPEN>>;
using unique_hfont = unique_any<HFONT, decltype(&DeleteGdiObject<HFONT>), DeleteGdiObject<HFONT>>;
using unique_hdc = unique_any<HDC, decltype(&::DeleteDC), ::DeleteDC>;
using unique_hwnd = unique_any<HWND, decltype(&::DestroyWindow), ::DestroyWindow>;
using unique_handle = unique_any<HANDLE, decltype(&::CloseHandle), ::CloseHandle>;  // a process, thread, pipe or file
using unique_hcursor = unique_any<HCURSOR, decltype(&::DestroyCursor), ::DestroyCursor>;
using unique_hmenu = unique_any<HMENU, decltype(&::DestroyMenu), ::DestroyMenu>;
using unique_hhook = unique_any<HHOOK, decltype(&::UnhookWindowsHookEx), ::UnhookWindowsHookEx>;
using unique_hdc_window = unique_any_with<HWND, HDC, decltype(&::ReleaseDC), ::ReleaseDC>;
// Puts back the object that a SelectObject replaced.
using unique_select_object = unique_any_with<HDC, HGDIOBJ, decltype(&RestoreSelection), RestoreSelection>;

inline unique_hfind FindFirstFileScoped(const char* pattern, WIN32_FIND_DATAA& data) {
    HANDLE find = FindFirstFileA(pattern, &data);
    return unique_hfind(find == INVALID_HANDLE_VALUE ? nullptr : find);
}

inline unique_hfind FindFirstFileScoped(const wchar_t* pattern, WIN32_FIND_DATAW& data) {
    HANDLE find = FindFirstFileW(pattern, &data);
    return unique_hfind(find == INVALID_HANDLE_VALUE ? nullptr : find);
}

inline unique_hdc_window GetDCScoped(HWND window) { return unique_hdc_window(window, GetDC(window)); }

inline unique_select_object SelectObjectScoped(HDC dc, HGDIOBJ object) {
    return unique_select_object(dc, SelectObject(dc, object));
}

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

}  // namespace winkit
