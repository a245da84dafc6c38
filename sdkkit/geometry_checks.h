#pragma once

// Checks of the SDK's geometry value types, one meaning each, shared by the
// plug-in and the stand-in host. Only the SDK's declarations and inline
// members are used, so the plug-in imports nothing more from hostsdk.dll.
//
// IsFinite: every coordinate is a number and not an infinity.
// Near: within a tolerance, so a value that is no number is near nothing,
// itself included, and an infinity near nothing either (inf - inf is no
// number). This is what an expectation asks: "is it there?".

#include <cmath>

#include "hostsdk/geometry.h"

namespace sdkkit {

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(const Point3& p) { return IsFinite(p.x) && IsFinite(p.y) && IsFinite(p.z); }
// The twelve values; the flags are not numbers.
inline bool IsFinite(const Matrix3& m) {
    for (const auto& row : m.m)
        for (float v : row)
            if (!IsFinite(v)) return false;
    return true;
}

inline bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }
inline bool Near(const Point3& a, const Point3& b, float tolerance) {
    return Near(a.x, b.x, tolerance) && Near(a.y, b.y, tolerance) && Near(a.z, b.z, tolerance);
}

}  // namespace sdkkit
