/*
 * Measures the distance from camera to node, derives a step from it, and finds the point at a
 * wanted distance on their line.
 */
#include "camera_distance.h"

namespace {

constexpr float MinShownDistance = 0.01f;  // 0x3C23D70A
constexpr float StepDivisor = 1000.0f;

}  // namespace

float CameraDistance(const Point3& camera, const Point3& node) { return Length(camera - node); }

bool DistanceShown(float distance) { return distance > MinShownDistance; }

float DistanceStep(float distance) { return distance / StepDivisor; }

bool SlideAlongSight(const Point3& camera, const Point3& node, float distance, Point3& moved) {
    const float len = Length(camera - node);
    // Coinciding points give no direction and would divide by zero; moved is left untouched.
    if (len == 0.0f) return false;
    // A node 10 away with a wanted distance of 5 gives 0.5, the midpoint between camera and node.
    const float f = distance / len;
    for (int k = 0; k < 3; ++k) moved[k] = (node[k] - camera[k]) * f + camera[k];
    return true;
}
