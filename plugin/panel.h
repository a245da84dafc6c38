#pragma once

#include <windows.h>

// Makes the three image lists unless they exist already.
void LoadButtonImages();

// The dialog procedure of the command panel (dialog 102).
INT_PTR CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
