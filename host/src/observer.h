#pragma once

#include "hostside.h"

// Tells the host's observer of a call into the library's control functions.
void ReportLibraryCall(const char* call, const char* arguments, CallEffect effect = CallEffect::None);
