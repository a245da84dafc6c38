#pragma once

// What the plug-in borrows from the host, owned by the call that gives it
// back, so that every path returns a viewport it acquired and releases a
// control interface it got.

#include "hostsdk/controls.h"
#include "hostsdk/services.h"
#include "owners.h"

inline void ReturnViewportTo(Interface* ip, Viewport* viewport) { ip->ReturnViewport(viewport); }
inline void ReleaseSpinner(ISpinnerControl* spinner) { ReleaseISpinner(spinner); }
inline void ReleaseButton(ICustButton* button) { ReleaseICustButton(button); }

using unique_viewport = winkit::unique_any_with<Interface*, Viewport*, decltype(&ReturnViewportTo), ReturnViewportTo>;
using unique_spinner = winkit::unique_any<ISpinnerControl*, decltype(&ReleaseSpinner), ReleaseSpinner>;
using unique_button = winkit::unique_any<ICustButton*, decltype(&ReleaseButton), ReleaseButton>;

// The active viewport, given back when the owner goes.
inline unique_viewport AcquireActiveViewportScoped(Interface* ip) {
    return unique_viewport(ip, ip->AcquireActiveViewport());
}

inline unique_button GetICustButtonScoped(HWND button) { return unique_button(GetICustButton(button)); }
