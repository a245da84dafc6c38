#pragma once

#include <windows.h>

// The dialog procedure of the command panel (dialog 102).
INT_PTR CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
