#pragma once

// A node turned to the rotation of a view.

#include "hostsdk/geometry.h"

// The node's transform with the rotation of the view's frame in world space
// (the inverse of the world-to-view matrix); the lengths of rows 0..2 and
// the position row stay.
Matrix3 AlignedToView(Matrix3 nodeTm, const Matrix3& viewMatrix);
