#pragma once

// The windows right under a parent, walked sibling by sibling.

#include <windows.h>

#include <algorithm>
#include <vector>

namespace winkit {

// The windows from first on, each the one before's next, up to the end or to
// a window met already: Wine has been seen, under load, to give a child of
// the host's panel as its own next sibling, and a plain walk then never ends.
template <class NextWindow>
std::vector<HWND> WalkWindows(HWND first, NextWindow next) {
    std::vector<HWND> windows;
    for (HWND window = first; window; window = next(window)) {
        if (std::find(windows.begin(), windows.end(), window) != windows.end()) break;
        windows.push_back(window);
    }
    return windows;
}

// The children of parent, from the top of their order (GW_CHILD) down.
inline std::vector<HWND> ChildWindows(HWND parent) {
    return WalkWindows(parent ? GetWindow(parent, GW_CHILD) : nullptr,
                       [](HWND window) { return GetWindow(window, GW_HWNDNEXT); });
}

}  // namespace winkit
