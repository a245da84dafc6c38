#pragma once

// Transforms as a person writes them, and as the reports show them.

#include <string>

#include "hostsdk/geometry.h"

namespace simhost {

// Scale first, then rotations about the world x, y and z axes in that order
// (degrees), then the position: M = S * Rx * Ry * Rz * T for row vectors.
struct TransformParts {
    Point3 position;
    Point3 rotationDegrees;
    Point3 scale{1, 1, 1};
};
Matrix3 ComposeTransform(const TransformParts& parts);
TransformParts DecomposeTransform(const Matrix3& tm);
// Rows 0..2 taken apart as DecomposeTransform does before it reads the
// angles off: the rotation's unit rows and the scale (a mirrored frame's x
// scale negative). A row of length 0 is kept as it is.
struct RotationAndScale {
    Point3 rows[3];
    Point3 scale;
};
RotationAndScale SplitRotationAndScale(const Matrix3& tm);
// Whether a node can hold the transform: its twelve values finite, and the
// position, rotation and scale read off it too (a turn of a node scaled near
// a float's limit can leave the matrix finite and its scale not). Every
// write of a node's transform is checked by it.
bool IsHeldTransform(const Matrix3& tm);
// "pos (1, 2, 3)", followed by ", rot (...)" and ", scale (...)" only where
// they are not the identity's.
std::string FormatTransform(const Matrix3& tm);
// The frame of an eye at `eye` looking at `target` along its local -Z, local Y
// as near world +Z as it can be (world +Y when looking straight up or down).
Matrix3 LookAtTransform(const Point3& eye, const Point3& target);
// The transform in `parent`'s frame that puts a node under it at `world`,
// worked out in double; false when the parent cannot hold it: the parent is
// singular or not finite, or the result is out of a float's range.
bool LocalUnder(const Matrix3& parent, const Matrix3& world, Matrix3& local);

}  // namespace simhost
