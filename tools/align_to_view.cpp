// The selection given the rotation of the active view.

#include "plugin/oculaport.h"

void Oculaport::AlignSelectionToView() {
    Interface* ip = coreInterface;
    if (ip->SelectedNodeCount() == 0) return;

    // The count is read again before every pass: the host may change the
    // selection while a node is written.
    for (int i = 0; i < ip->SelectedNodeCount(); ++i) {
        SceneNode* node = ip->SelectedNode(i);
        if (!node) continue;
        Viewport* vpt = ip->AcquireActiveViewport();
        if (!vpt) continue;

        Matrix3 view;
        view.flags = 0;
        vpt->ViewMatrix(view);
        view = Inverse(view);  // the view's frame in world space
        const Quat rotation(view);

        Matrix3 tm = node->NodeTransform(ip->CurrentTime());
        tm.SetRotate(rotation);  // the position row stays
        node->SetNodeTransform(ip->CurrentTime(), tm);
        ip->ReturnViewport(vpt);
    }
    ip->RedrawViewports(ip->CurrentTime(), RedrawNormal, nullptr);
}
