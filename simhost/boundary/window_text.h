#pragma once

#include <windows.h>

#include <string>

namespace simhost {

inline std::string WindowText(HWND window) {
    char text[1024] = {0};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline std::string WindowClassName(HWND window) {
    char name[64] = {0};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Class names compare as Windows compares them, without regard to case.
inline bool IsWindowOfClass(HWND window, const char* className) {
    return window && lstrcmpiA(WindowClassName(window).c_str(), className) == 0;
}

}  // namespace simhost
