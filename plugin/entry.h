#pragma once

#include <windows.h>

// The library's own module, stored by DllMain on every call.
extern HINSTANCE moduleHandle;
// Set once DllMain has initialised the custom and common controls.
extern int controlsInitialised;
// The one buffer every string-table text is loaded into.
constexpr int TextBufferSize = 256;
extern char textBuffer[TextBufferSize];

// Loads string `id` into textBuffer and returns it, or none when there is no
// module or no such string. Valid until the next load.
const char* LoadResText(int id);

extern "C" {
const char* LibDescription();
int LibNumberClasses();
class ClassDesc* LibClassDesc(int index);
unsigned int LibVersion();
}
