#pragma once

#include <windows.h>

// The about box's dialog procedure (dialog 136).
INT_PTR CALLBACK AboutProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the about box modally over the host's main window.
void ShowAboutBox();

// Hands a URL to the shell's "open" verb; the result is not examined.
void OpenWebPage(const char* url);
