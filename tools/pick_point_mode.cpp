// The two-view pick mode. (Its operations are being built.)

#include "tools/pick_point_mode.h"

#include "plugin/oculaport.h"

// Keeps the owner pointer and clears the matrix flags of both pick records before either is used.
PickIPointMode::PickIPointMode(Oculaport* owner_) : owner(owner_) {
    first.viewMatrix.flags = 0;
    second.viewMatrix.flags = 0;
}
PickIPointMode::~PickIPointMode() = default;
// Answers a hit for any position, without looking at the viewport or the point.
BOOL PickIPointMode::TestHit(Interface*, HWND, Viewport*, ScreenPoint, int) { return TRUE; }
BOOL PickIPointMode::AcceptPick(Interface*, Viewport*) { return FALSE; }
BOOL PickIPointMode::AllowAnimatablePick() { return TRUE; }
BOOL PickIPointMode::OnRightClick(Interface*, Viewport*) { return TRUE; }
void PickIPointMode::OnEnter() {}
void PickIPointMode::OnExit() {}
// Both cursors and the node filter are null: the mode supplies none of its own.
HCURSOR PickIPointMode::DefaultCursor() { return nullptr; }
HCURSOR PickIPointMode::HitCursor() { return nullptr; }
PickNodeFilter* PickIPointMode::NodeFilter() { return nullptr; }
BOOL PickIPointMode::MultiplePicks() { return FALSE; }
