// Align to view: the selection given the rotation of the active view.

#include "align_to_view.h"
#include "geometry_checks.h"
#include "host_owners.h"
#include "oculaport.h"

void Oculaport::AlignSelectionToView() {
    Interface* ip = coreInterface;
    if (ip->SelectedNodeCount() == 0) return;

    // The count is read again before every pass: the host may change the
    // selection while a node is written.
    for (int i = 0; i < ip->SelectedNodeCount(); ++i) {
        SceneNode* node = ip->SelectedNode(i);
        if (!node) continue;
        // Each node takes the viewport afresh and gives it back after its write.
        const unique_viewport vpt = AcquireActiveViewportScoped(ip);
        if (!vpt) continue;

        Matrix3 view;
        view.flags = 0;
        vpt->ViewMatrix(view);
        const Matrix3 tm = AlignedToView(node->NodeTransform(ip->CurrentTime()), view);
        // A row longer than the largest float cannot be turned to most
        // directions and keep its length; the node stays as it was rather
        // than take the infinite values that would give.
        if (!sdkkit::IsFinite(tm)) continue;
        node->SetNodeTransform(ip->CurrentTime(), tm);
    }
    ip->RedrawViewports(ip->CurrentTime(), RedrawNormal, nullptr);
}
