// The camera-distance spinner: it shows the distance from the active view's
// camera node to the selected node, and a change slides the node to it.

#include "camera_distance.h"
#include "host_owners.h"
#include "oculaport.h"

void Oculaport::UpdateDistance(SceneNode* node) {
    // A host that made no page gave no spinner to refresh.
    if (!distanceSpinner) return;
    if (!node) {
        distanceSpinner->EnableSpinner(FALSE);
        return;
    }
    Interface* ip = coreInterface;
    bool shown = false;
    {
        const unique_viewport vpt = AcquireActiveViewportScoped(ip);
        SceneNode* camera = vpt ? vpt->CameraNode() : nullptr;
        if (camera) {
            const TimeTick t = ip->CurrentTime();
            const Point3 C = camera->NodeTransform(t).Translation();
            const Point3 O = node->NodeTransform(t).Translation();
            const float d = CameraDistance(C, O);
            if (DistanceShown(d)) {
                distanceSpinner->EnableSpinner(TRUE);
                distanceSpinner->SetSpinnerValue(d, FALSE);
                distanceSpinner->SetSpinnerScale(DistanceStep(d));
                shown = true;
            }
        }
    }
    // Disabled only once the viewport is back; value and scale keep what they held.
    if (!shown) distanceSpinner->EnableSpinner(FALSE);
}

void Oculaport::ApplyDistance() {
    Interface* ip = coreInterface;
    SceneNode* node = ip->SelectedNode(0);
    if (!node) return;
    const unique_viewport vpt = AcquireActiveViewportScoped(ip);
    if (!vpt) return;
    SceneNode* camera = vpt->CameraNode();
    if (!camera) return;

    const TimeTick t = ip->CurrentTime();
    const Point3 C = camera->NodeTransform(t).Translation();
    const Point3 O = node->NodeTransform(t).Translation();
    Point3 moved;
    if (!SlideAlongSight(C, O, distanceSpinner->SpinnerValue(), moved)) return;
    Matrix3 tm = node->NodeTransform(t);
    tm.SetTranslation(moved);
    node->SetNodeTransform(t, tm);
    ip->RedrawViewports(ip->CurrentTime(), RedrawNormal, nullptr);
}
