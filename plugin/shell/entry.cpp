// Where the host enters the library: DllMain, the four exports, string loading.

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>  // and with it __GLIBCXX__, where the C++ runtime is GCC's

#include "classdesc.h"
#include "hostsdk/controls.h"
#include "oculaport.h"
#include "resource.h"

#if defined(__GLIBCXX__)
// The C++ runtime linked into the library allocates a pool for exceptions
// thrown when memory runs out (some 73 kB) as the library loads, and frees it
// only when asked to.
namespace __gnu_cxx {
void __freeres();
}
#endif

namespace {

void FreeRuntimePool() {
#if defined(__GLIBCXX__)
    __gnu_cxx::__freeres();
#endif
}

}  // namespace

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
    // Unloaded by a host that lives on: what the panel and the runtime kept
    // goes with the library, else every reload would keep it again. At the end
    // of the process (reserved set) the system takes it all.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        FreeButtonImages();
        FreeRuntimePool();
    }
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
