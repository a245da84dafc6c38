// The two-view pick mode: two clicks in two perspective views, each taken as
// a ray, and the point the rays aim at.

#include "pick_point_mode.h"

#include <windows.h>

#include "oculaport.h"
#include "point_from_rays.h"
#include "resource.h"

namespace {

constexpr const char* PairRejectedText = "Same Viewport, or paralell viewports.";
constexpr const char* NotPerspectiveText =
    "Sorry, I can only work with Perspective views.\n - Perspective.\n - Camera.\n - Spot Light.";

// Fills the record's view from the clicked viewport.
void TakeView(PickRecord& record, Viewport* vpt) {
    vpt->ViewMatrix(record.viewMatrix);
    record.fov = vpt->FieldOfView();
}

// The window is asked for once for each size, as the host expects. A view
// that gives no window for either has no pixels: the ray of a pick in it
// then gives no point, rather than one a lost height puts elsewhere.
Ray RayOfPickIn(const PickRecord& record, Viewport* vpt) {
    ViewWindow* forWidth = vpt->ViewWindowOf();
    int width = forWidth ? forWidth->WidthPixels() : 0;
    ViewWindow* forHeight = vpt->ViewWindowOf();
    const int height = forHeight ? forHeight->HeightPixels() : 0;
    if (!forHeight) width = 0;
    return RayOfPick(record.viewMatrix, record.fov, record.screenPoint, width, height);
}

}  // namespace

PickIPointMode::PickIPointMode(Oculaport* owner_) : owner(owner_) {}

PickIPointMode::~PickIPointMode() = default;

BOOL PickIPointMode::TestHit(Interface*, HWND, Viewport*, ScreenPoint point, int) {
    if (!first.done)
        first.screenPoint = point;
    else if (!second.done)
        second.screenPoint = point;
    return TRUE;
}

BOOL PickIPointMode::AcceptPick(Interface*, Viewport* vpt) {
    if (!first.done && vpt->IsPerspective()) {
        first.done = 1;
        TakeView(first, vpt);
        first.viewVector = ViewVectorOf(first.viewMatrix);
        first.ray = RayOfPickIn(first, vpt);
        return FALSE;
    }
    if (!second.done && vpt->IsPerspective()) {
        second.done = 1;
        TakeView(second, vpt);
        second.viewVector = ViewVectorOf(second.viewMatrix);
        if (PairRejected(first.viewMatrix, first.viewVector, second.viewMatrix, second.viewVector)) {
            MessageBoxA(owner->panelWindow, PairRejectedText, ErrorCaption, MB_OK);
            return FALSE;  // stays finished until armed again
        }
        second.ray = RayOfPickIn(second, vpt);
        owner->CreatePointFromRays(first.ray, second.ray);
        return TRUE;
    }
    if (!vpt->IsPerspective())
        MessageBoxA(GetCOREInterface()->MainWindow(), NotPerspectiveText, "", MB_OK);
    return FALSE;
}

BOOL PickIPointMode::AllowAnimatablePick() { return TRUE; }

BOOL PickIPointMode::OnRightClick(Interface*, Viewport*) { return TRUE; }

void PickIPointMode::OnEnter() {
    pickButton->SetButtonChecked(TRUE);
}

void PickIPointMode::OnExit() {
    pickButton->SetButtonChecked(FALSE);
}

HCURSOR PickIPointMode::DefaultCursor() { return nullptr; }

HCURSOR PickIPointMode::HitCursor() { return LoadCursorA(moduleHandle, MAKEINTRESOURCEA(IDC_PICK_CURSOR)); }

PickNodeFilter* PickIPointMode::NodeFilter() { return nullptr; }

BOOL PickIPointMode::MultiplePicks() { return FALSE; }
