#pragma once

// Comparisons and checks of the geometry value types, one meaning each.
//
// Near: within a tolerance, so a value that is no number is near nothing,
// itself included, and an infinity near nothing either (inf - inf is no
// number). This is what an expectation asks: "is it there?".
// Unchanged: equal, or within a tolerance; equal values count whatever they
// are, infinities and values that are no number included. This is what a
// report asks: "did it move?". Its `relative` part lets the tolerance grow
// with the values, so that a far node's rounding is no move.

#include <cmath>

#include "hostsdk/geometry.h"

namespace simhost {

inline bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }
inline bool Near(const Point3& a, const Point3& b, float tolerance) {
    return Near(a.x, b.x, tolerance) && Near(a.y, b.y, tolerance) && Near(a.z, b.z, tolerance);
}

inline bool Unchanged(float a, float b, float tolerance, float relative = 0) {
    if (a == b || (std::isnan(a) && std::isnan(b))) return true;
    return std::fabs(a - b) <= tolerance + relative * std::fmax(std::fabs(a), std::fabs(b));
}
inline bool Unchanged(const Point3& a, const Point3& b, float tolerance, float relative = 0) {
    return Unchanged(a.x, b.x, tolerance, relative) && Unchanged(a.y, b.y, tolerance, relative) &&
           Unchanged(a.z, b.z, tolerance, relative);
}

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(const Point3& p) { return IsFinite(p.x) && IsFinite(p.y) && IsFinite(p.z); }
// The twelve values; the flags are not numbers.
inline bool IsFinite(const Matrix3& m) {
    for (const auto& row : m.m)
        for (float v : row)
            if (!IsFinite(v)) return false;
    return true;
}

}  // namespace simhost
