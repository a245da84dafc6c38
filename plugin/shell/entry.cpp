// Where the host enters the library: DllMain, the four exports, string loading.

#include <windows.h>
#include <commctrl.h>

#include "classdesc.h"
#include "hostsdk/controls.h"
#include "oculaport.h"
#include "resource.h"

HINSTANCE moduleHandle = nullptr;
int controlsInitialised = 0;
char textBuffer[TextBufferSize];

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    // Every call stores the handle; only the first one initialises the controls,
    // whichever reason it comes with.
    moduleHandle = module;
    if (controlsInitialised == 0) {
        controlsInitialised = 1;
        InitCustomControls(moduleHandle);
        InitCommonControls();
    }
    // Unloaded by a host that lives on: what the panel kept goes with the
    // library. At the end of the process (reserved set) the system takes it all.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) FreeButtonImages();
    return TRUE;
}

const char* LoadResText(int id) {
    if (!moduleHandle) return nullptr;
    if (LoadStringA(moduleHandle, id, textBuffer, TextBufferSize) == 0) return nullptr;
    return textBuffer;
}

extern "C" {

const char* LibDescription() { return LoadResText(IDS_LIB_DESCRIPTION); }

int LibNumberClasses() { return 1; }

ClassDesc* LibClassDesc(int index) { return index == 0 ? &theClassDesc : nullptr; }

unsigned int LibVersion() { return HostLibraryVersion; }

}  // extern "C"
