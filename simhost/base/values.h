#pragma once

// Comparisons and checks of the geometry value types, one meaning each.
//
// Near and IsFinite are the checks of the SDK's types that the plug-in
// shares (geometry_checks.h): a value that is no number, or an infinity, is
// near nothing. This is what an expectation asks: "is it there?".
// Unchanged: equal, or within a tolerance; equal values count whatever they
// are, infinities and values that are no number included. This is what a
// report asks: "did it move?". Its `relative` part lets the tolerance grow
// with the values, so that a far node's rounding is no move.

#include <cmath>

#include "geometry_checks.h"
#include "hostsdk/geometry.h"

namespace simhost {

using sdkkit::Near;
using sdkkit::IsFinite;

inline bool Unchanged(float a, float b, float tolerance, float relative = 0) {
    if (a == b || (std::isnan(a) && std::isnan(b))) return true;
    return std::fabs(a - b) <= tolerance + relative * std::fmax(std::fabs(a), std::fabs(b));
}
inline bool Unchanged(const Point3& a, const Point3& b, float tolerance, float relative = 0) {
    return Unchanged(a.x, b.x, tolerance, relative) && Unchanged(a.y, b.y, tolerance, relative) &&
           Unchanged(a.z, b.z, tolerance, relative);
}

}  // namespace simhost
