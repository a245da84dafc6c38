// Linked into a test program whose cases hand the focus and the mouse capture
// from window to window. Beside other programs of the same Wine server it
// would share that server's one desktop, where another program's window
// coming to the front takes the focus from ours between a posted button-down
// and its button-up: the button lets go of the capture and the press is lost.
// On a desktop of its own, as in a person's session, only its own windows
// move the focus. The switch is made before main, while the thread has no
// window yet (SetThreadDesktop refuses a thread that has one).

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct OwnDesktop {
    OwnDesktop() {
        const std::string name = "oculaport-test-" + std::to_string(GetCurrentProcessId());
        // Kept for the life of the process: the thread's desktop cannot be closed while it is in use.
        HDESK desktop = CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        if (!desktop || !SetThreadDesktop(desktop)) {
            std::fprintf(stderr, "cannot run on a desktop of its own (error %lu)\n", GetLastError());
            ExitProcess(1);
        }
    }
};

const OwnDesktop ownDesktop;

}  // namespace
