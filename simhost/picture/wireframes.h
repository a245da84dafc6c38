#pragma once

// The objects' wireframes, in object space.

#include <vector>

#include "host.h"

namespace simhost {

struct Edge {
    Point3 a, b;
};

// The object's wireframe in object space, added to `edges`; a sphere's
// circles in `circleSteps` steps.
void AddEdgesOf(const SimObject& object, TimeTick t, int circleSteps, std::vector<Edge>& edges);

// How far the wireframe reaches from the object's origin, in object space.
float ReachOf(const SimObject& object, TimeTick t);

}  // namespace simhost
