#pragma once

// A window procedure that keeps `this` with the window, in the manner of the
// BaseWindow samples: the object is attached at WM_NCCREATE and every later
// message goes to Derived::HandleMessage, one handler per message there.
//
// Derived provides
//     LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// (`window` is passed because Window() is already none during WM_NCDESTROY)
// and may hide Attach, for windows whose object is made by the window itself
// (a control created from a dialog template has no create parameter).
// `Slot` is where the pointer lives: GWLP_USERDATA, or an offset into the
// class's extra bytes.

#include <windows.h>

template <typename Derived, int Slot = GWLP_USERDATA>
class BaseWindow {
public:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        Derived* self = nullptr;
        if (message == WM_NCCREATE) {
            self = Derived::Attach(window, *reinterpret_cast<CREATESTRUCTA*>(lParam));
            if (self) {
                static_cast<BaseWindow*>(self)->window_ = window;
                SetWindowLongPtrA(window, Slot, reinterpret_cast<LONG_PTR>(self));
            }
        } else {
            self = reinterpret_cast<Derived*>(GetWindowLongPtrA(window, Slot));
        }
        if (!self) return DefWindowProcA(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            // The handler may delete the object; nothing reads it afterwards.
            SetWindowLongPtrA(window, Slot, 0);
            static_cast<BaseWindow*>(self)->window_ = nullptr;
        }
        return self->HandleMessage(window, message, wParam, lParam);
    }

    HWND Window() const { return window_; }

protected:
    // The object passed as CreateWindowEx's last argument.
    static Derived* Attach(HWND, const CREATESTRUCTA& create) { return static_cast<Derived*>(create.lpCreateParams); }

    HWND window_ = nullptr;
};

// Registers a window class of the program's own module, once: a second
// call for the same name finds it there.
inline void RegisterWindowClassOnce(const char* name, WNDPROC proc, LPCSTR cursor = IDC_ARROW,
                                    HBRUSH background = nullptr) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    if (GetClassInfoA(instance, name, &wc)) return;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, cursor);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}
