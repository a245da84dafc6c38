// The host's custom controls: "CustButton", "CustEdit" and "SpinnerControl".

#include "hostsdk/controls.h"
#include "observer.h"

BOOL InitCustomControls(HINSTANCE module) {
    ReportLibraryCall("InitCustomControls", module ? "module" : "none");
    return TRUE;
}
