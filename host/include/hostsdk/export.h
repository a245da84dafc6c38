#pragma once

// What hostsdk.dll exports, seen from inside it, and imported everywhere else.
#ifdef HOSTSDK_BUILDING
#define HOSTSDK_API __declspec(dllexport)
#else
#define HOSTSDK_API __declspec(dllimport)
#endif
