#pragma once

#include <windows.h>
#include <commctrl.h>

#include "hostsdk/controls.h"

// The pick button of the open panel; none while the panel is closed.
extern ICustButton* pickButton;

// The panel's three image lists, made on the first opening and kept for the
// life of the process.
extern HIMAGELIST aboutImages;
extern HIMAGELIST helpImages;
extern HIMAGELIST pickImages;

// Makes the three image lists unless they exist already.
void LoadButtonImages();

// The dialog procedure of the command panel (dialog 102).
INT_PTR CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
