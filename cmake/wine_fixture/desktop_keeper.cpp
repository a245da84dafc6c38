// Holds a Wine server's default desktop for as long as the tests run.
//
// The server closes a desktop a second after the last program on it has
// gone, and explorer.exe, which the next program then starts again, inherits
// that program's standard handles: whoever reads the program's output through
// a pipe waits that second more for explorer to go. `wine-run --start-server`
// starts this with no one's output; `--stop-server` ends it with the server.
//
//   desktop_keeper.exe FLAG   FLAG is made once the desktop is up

#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    // The first call on the desktop starts its explorer and waits until it is up.
    GetDesktopWindow();
    if (argc > 1) {
        const HANDLE flag = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (flag != INVALID_HANDLE_VALUE) CloseHandle(flag);
    }
    // As long as the server itself stays without programs, should no one stop it.
    Sleep(10 * 60 * 1000);
    return 0;
}
