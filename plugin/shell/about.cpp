// The about box and the two web links.

#include "about.h"

#include <shellapi.h>

#include "hostsdk/controls.h"
#include "hostsdk/services.h"
#include "oculaport.h"
#include "resource.h"
#include "template_picture.h"

INT_PTR CALLBACK AboutProc(HWND box, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(box, GetParent(box));
        return TRUE;
    case WM_CLOSE:
        // The only way out: Enter and Escape arrive as commands and are left alone.
        EndDialog(box, 1);
        return TRUE;
    case WM_DESTROY:
        FreeTemplatePicture(box, IDC_LOGO);
        return TRUE;
    }
    return FALSE;
}

void ShowAboutBox() {
    DialogBoxParamA(moduleHandle, MAKEINTRESOURCEA(IDD_ABOUT), GetCOREInterface()->MainWindow(),
                    AboutProc, 0);
}

void OpenWebPage(const char* url) {
    ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
}
