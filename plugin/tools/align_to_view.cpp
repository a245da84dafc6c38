/*
 * Swaps a transform's rotation for the view's, on a by-value copy.
 */
#include "align_to_view.h"

Matrix3 AlignedToView(Matrix3 nodeTm, const Matrix3& viewMatrix) {
    nodeTm.SetRotate(Quat(Inverse(viewMatrix)));
    return nodeTm;
}
