/*
 * Replaces a node's rotation with that of the inverted view matrix, and tests a transform for NaN
 * and infinity.
 */
#include "align_to_view.h"

#include <cmath>

Matrix3 AlignedToView(Matrix3 nodeTm, const Matrix3& viewMatrix) {
    nodeTm.SetRotate(Quat(Inverse(viewMatrix)));
    return nodeTm;
}

bool IsFiniteTransform(const Matrix3& tm) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(tm.m[r][c])) return false;
    return true;
}
