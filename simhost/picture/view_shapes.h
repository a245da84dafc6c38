#pragma once

// What a view shows of the nodes: their shapes worked out once a scene, and
// a line or a node as it shows in one view.

#include <vector>

#include "host.h"

namespace simhost {

// Lines are cut where they come nearer a perspective eye than this.
constexpr float NearDepth = 1.0f;

// Rows 0..2 and 3 of a world transform applied to a point, written out: a
// drawing applies one to every point it draws.
Point3 Apply(const Matrix3& m, const Point3& p);

// A view-space line as it shows in a view: its ends in pixels and their
// depths. In a perspective view the part nearer the eye than NearDepth is
// cut off, so that a line reaching behind the eye does not come out wrapped.
// False when nothing of it shows.
struct ScreenSegment {
    float ax, ay, ad, bx, by, bd;
};

bool ToScreen(const ViewProjection& p, Point3 a, Point3 b, ScreenSegment& s);

// What the views need of a node that has an object: its world transform,
// how far its wireframe reaches in world units, and its innermost object's
// kind. Worked out once for every view and every click until the scene
// changes (its change clock or its time moves): four views of a large scene
// then read one short list instead of every node four times over, and a
// click that only selects costs no walk through the nodes at all.
struct NodeShape {
    SimNode* node;
    Matrix3 world;
    float radius;
    ObjectKind kind;
};

const std::vector<NodeShape>& ShapesOf(const Scene& scene);

// A node as one view shows it, when it may show there at all.
struct NodeInView {
    Matrix3 toView;  // object space to view space
    Point3 centre;   // its origin in view space
    float pixelRadius;
};

bool InView(const ViewProjection& p, const NodeShape& shape, float margin, NodeInView& shown);

}  // namespace simhost
