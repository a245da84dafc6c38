#include "camera_distance.h"

#include <algorithm>
#include <cmath>

#include "geometry_checks.h"

using sdkkit::IsFinite;

namespace {

constexpr float MinShownDistance = 0.01f;  // 0x3C23D70A
constexpr float StepDivisor = 1000.0f;

float LargestMagnitude(const Point3& p) { return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); }

// From the camera to the node at half size, divided by its largest
// magnitude: halving keeps the difference of any two finite positions
// finite, and the division keeps its squares from overflowing.
struct ScaledSight {
    Point3 unit;    // the direction from the camera to the node
    float halfLength;
};

bool ScaledSightOf(const Point3& camera, const Point3& node, ScaledSight& sight) {
    const Point3 half = node * 0.5f - camera * 0.5f;
    const float largest = LargestMagnitude(half);
    if (largest == 0.0f || !std::isfinite(largest)) return false;
    const Point3 scaled(half.x / largest, half.y / largest, half.z / largest);
    const float length = Length(scaled);
    sight.unit = Point3(scaled.x / length, scaled.y / length, scaled.z / length);
    sight.halfLength = length * largest;
    return true;
}

}  // namespace

// The plain length wherever it is finite, so that ordinary distances keep
// their bits; the scaled one only where the squares overflow.
float CameraDistance(const Point3& camera, const Point3& node) {
    const float plain = Length(camera - node);
    if (!std::isinf(plain) || !IsFinite(camera) || !IsFinite(node)) return plain;
    ScaledSight sight;
    if (!ScaledSightOf(camera, node, sight)) return plain;
    return sight.halfLength * 2.0f;
}

bool DistanceShown(float distance) { return distance > MinShownDistance && std::isfinite(distance); }

float DistanceStep(float distance) { return distance / StepDivisor; }

bool SlideAlongSight(const Point3& camera, const Point3& node, float distance, Point3& moved) {
    const float len = Length(camera - node);
    if (len == 0.0f) return false;
    Point3 landing;
    if (std::isfinite(len)) {
        const float f = distance / len;
        for (int k = 0; k < 3; ++k) landing[k] = (node[k] - camera[k]) * f + camera[k];
    } else {
        ScaledSight sight;
        if (!IsFinite(camera) || !IsFinite(node) || !ScaledSightOf(camera, node, sight)) return false;
        for (int k = 0; k < 3; ++k) landing[k] = sight.unit[k] * distance + camera[k];
    }
    // A node is never put where no float holds it, nor, by rounding, on the
    // camera, where it would have no line to slide along again.
    if (!IsFinite(landing) || (distance > 0.0f && landing == camera)) return false;
    moved = landing;
    return true;
}
