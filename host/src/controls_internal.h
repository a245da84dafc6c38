#pragma once

// What the three control classes share inside hostsdk.dll.

#include <windows.h>

#include "hostsdk/controls.h"

HINSTANCE LibraryInstance();

// The colour manager's table, read without reporting; black past its end.
COLORREF HostColour(int index);
constexpr int CheckHighlightColour = 4;

// printf-style arguments for ReportLibraryCall.
void ReportCall(const char* call, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The count behind ControlInterfacesLive.
void CountInterfaceHandedOut();
void CountInterfaceReleased();

bool IsWindowOfClass(HWND window, const char* className);

bool RegisterSpinnerClass(HINSTANCE library);
bool RegisterCustEditClass(HINSTANCE library);
bool RegisterCustButtonClass(HINSTANCE library);

// Ties between a spinner and its edit field; each side forgets the other when
// its window goes.
void TieEditToSpinner(HWND edit, HWND spinner);
void ForgetEditSpinner(HWND edit);
void ForgetSpinnerEdit(HWND spinner, HWND edit);
// Enter in the edit field: the text becomes the spinner's value, clamped to
// its range, or the shown value comes back when the text is not a number.
void CommitTypedText(HWND spinner, const char* text);
// The spinner's value into its edit field, which keeps its Enter state.
void ShowSpinnerText(HWND edit, const char* text);
