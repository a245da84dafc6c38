#pragma once

#include "hostsdk/export.h"

// The host's string value. Its memory always belongs to hostsdk.dll, so a CStr
// may be made in one module and destroyed in another.
class HOSTSDK_API CStr {
public:
    CStr();
    CStr(const char* text);  // NOLINT: converts like the host's own
    CStr(const CStr& other);
    CStr& operator=(const CStr& other);
    ~CStr();

    const char* data() const { return text_ ? text_ : ""; }
    operator const char*() const { return data(); }

private:
    char* text_;
};
