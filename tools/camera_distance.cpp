// The camera-distance spinner: the distance from the active view's camera
// node to the selected node, and the slide that sets it.

#include "plugin/oculaport.h"

namespace {

constexpr float MinDistance = 0.01f;  // 0x3C23D70A
constexpr float ScaleDivisor = 1000.0f;

}  // namespace

void Oculaport::UpdateDistance(SceneNode* node) {
    // A host that made no page gave no spinner to refresh.
    if (!distanceSpinner) return;
    if (!node) {
        distanceSpinner->EnableSpinner(FALSE);
        return;
    }
    Interface* ip = coreInterface;
    bool shown = false;
    if (Viewport* vpt = ip->AcquireActiveViewport()) {
        if (SceneNode* camera = vpt->CameraNode()) {
            const TimeTick t = ip->CurrentTime();
            const Point3 C = camera->NodeTransform(t).Translation();
            const Point3 O = node->NodeTransform(t).Translation();
            const float d = Length(C - O);
            // Written so that a NaN distance enables nothing.
            if (d > MinDistance) {
                distanceSpinner->EnableSpinner(TRUE);
                distanceSpinner->SetSpinnerValue(d, FALSE);
                distanceSpinner->SetSpinnerScale(d / ScaleDivisor);
                shown = true;
            }
        }
        ip->ReturnViewport(vpt);
    }
    // Value and scale keep what they held.
    if (!shown) distanceSpinner->EnableSpinner(FALSE);
}

void Oculaport::ApplyDistance() {
    Interface* ip = coreInterface;
    SceneNode* node = ip->SelectedNode(0);
    if (!node) return;
    Viewport* vpt = ip->AcquireActiveViewport();
    if (!vpt) return;

    if (SceneNode* camera = vpt->CameraNode()) {
        const TimeTick t = ip->CurrentTime();
        const Point3 C = camera->NodeTransform(t).Translation();
        const Point3 O = node->NodeTransform(t).Translation();
        const float len = Length(C - O);
        const float v = distanceSpinner->SpinnerValue();
        // A node standing on the camera has no line to slide along: it stays.
        if (len != 0.0f) {
            const float f = v / len;
            Matrix3 tm = node->NodeTransform(t);
            for (int k = 0; k < 3; ++k) tm.m[3][k] = (O[k] - C[k]) * f + C[k];
            tm.flags &= ~unsigned(MatrixIdentityTranslation);
            node->SetNodeTransform(t, tm);
            ip->RedrawViewports(ip->CurrentTime(), RedrawNormal, nullptr);
        }
    }
    ip->ReturnViewport(vpt);
}
