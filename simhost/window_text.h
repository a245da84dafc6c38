/*
 * Reads a window's text and class name into strings through fixed buffers, so longer text comes
 * back cut.
 */
#pragma once

#include <windows.h>

#include <string>

namespace simhost {

inline std::string WindowText(HWND window) {
    char text[1024] = {0};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline std::string ClassOf(HWND window) {
    char name[64] = {0};
    GetClassNameA(window, name, sizeof name);
    return name;
}

}  // namespace simhost
