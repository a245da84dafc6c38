#pragma once

#include "hostsdk/geometry.h"

namespace simhost {

// How one view maps world points to its window's pixels and back, at one
// time: the one place that works out the pixel mapping and the field of
// view's scale.
//
// A view-space point v (the eye at the origin looking along -Z, X right, Y
// up) shows at x = hw + f*(v.x/d), y = hh - f*(v.y/d), d = -v.z, in a window
// of half width hw and half height hh, where f = s*hw and s = 1/tan(fov/2)
// for the full horizontal field of view. Orthographic: x = hw + v.x*k, y =
// hh - v.y*k, k = width/orthoWidth. Pixels run from the top left, y down.
struct ViewProjection {
    Matrix3 worldToView;       // rigid: its inverse is the view's frame
    bool perspective = true;
    double fovScale = 1.0;     // perspective: 1/tan(fov/2), worked out in double
    float orthoWidth = 200.0f; // orthographic: world units across the window
    int width = 0, height = 0; // the window, in pixels

    // 1/tan(fov/2) for the full horizontal field of view in radians.
    static double FovScale(double fov);

    float HalfWidth() const { return float(width) * 0.5f; }
    float HalfHeight() const { return float(height) * 0.5f; }
    // Pixels a world unit: orthographic everywhere, perspective at depth 1.
    float PixelsPerUnit() const;

    // A world point's pixel and its depth (-v.z). False, with the window's
    // centre, for a perspective point on or behind the eye's plane.
    bool PixelOf(const Point3& world, float& x, float& y, float& depth) const;
    // A view-space point's pixel, as the pictures draw it; in perspective it
    // must lie in front of the eye. The scale goes over the depth first, once
    // for both coordinates, so the last bit may differ from PixelOf's.
    void ViewPixel(const Point3& v, float& x, float& y) const;
    bool Inside(float x, float y) const {
        return x >= 0.0f && y >= 0.0f && x < float(width) && y < float(height);
    }
    // The world-space ray through a window position, the inverse of PixelOf:
    // from the eye (orthographic: from the eye's plane) with a unit
    // direction. A window without width has only its line of sight.
    void PixelRay(float x, float y, Point3& origin, Point3& direction) const;

    // World units a pixel spans at a depth (orthographic: at any depth).
    float UnitsPerPixel(float depth) const;
    // How far from its centre a perspective eye sees the whole of a sphere of
    // `radius` in the narrower of the window's two angles.
    float FitDistance(float radius) const;
    // The orthographic width that shows `across` world units across the
    // window and `up` world units up it.
    float FitOrthoWidth(float across, float up) const;
};

}  // namespace simhost
