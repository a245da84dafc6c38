#pragma once

// What only a host uses of hostsdk.dll: registering its core interface,
// watching the library's calls, finding a spinner's edit field, and the test
// hooks of the heap, assertions and object states. A plug-in never includes
// this.

#include <windows.h>

#include <cstddef>

#include "hostsdk/export.h"
#include "hostsdk/services.h"

HOSTSDK_API void SetCOREInterface(Interface* ip);

using AssertHandler = void (*)(int line, const char* file, const char* function, const char* expression);
// Installs the handler assert1 reports through; none restores the default,
// one line on standard error. Returns the handler that was installed.
HOSTSDK_API AssertHandler SetAssertHandler(AssertHandler handler);

// Makes the next `count` allocations through MaxHeapOperators give none.
HOSTSDK_API void FailNextHeapAllocations(int count);
HOSTSDK_API std::size_t HeapBlocksLive();

// What a call did to the things a plug-in borrows: handed one out (an
// interface, a viewport, a heap block), took one back, or neither (a call
// that found nothing to give or to take back does neither).
enum class CallEffect { None, HandedOut, TakenBack };

// Every call a plug-in makes into the library's control functions and heap,
// told to the host as it happens: the function's name, its arguments as text
// and its effect. Controls are named by their control id; values that a
// spinner shows in %.3f ("1036, 250.000, notify 0"), limits and scales in %g
// ("1036, 0.25"), colours as "1204, RGB(255, 176, 36)", texts in double quotes.
using LibraryCallObserver = void (*)(void* context, const char* call, const char* arguments, CallEffect effect);
HOSTSDK_API void SetLibraryCallObserver(LibraryCallObserver observer, void* context);

// Control interfaces handed out and not yet released.
HOSTSDK_API int ControlInterfacesLive();

// Copies of ObjectState alive anywhere, the plug-in's and the host's: how a
// host sees a copy that was never let go.
HOSTSDK_API int LiveObjectStates();

// Text typed into a spinner's field, about to be taken: on Enter, or when the
// field loses the focus with its text changed. A filter that returns true
// takes it itself (a host that plays what a person does as an action), and
// the field does nothing more with it; false lets the spinner take it.
using TypedTextFilter = bool (*)(void* context, HWND spinner, const char* text);
HOSTSDK_API void SetTypedTextFilter(TypedTextFilter filter, void* context);

// Sent to a spinner window: returns the edit window it is tied to, or none.
constexpr UINT SpinnerEditMessage = WM_USER + 0x658;
