/*
 * Maps world points to window pixels and pixels back to world rays; PixelOf, ViewPixel and
 * PixelRay share the scale from PixelsPerUnit, so a pixel's ray runs back through the point shown
 * there.
 */
#include "projection.h"

#include <algorithm>
#include <cmath>

namespace simhost {

double ViewProjection::FovScale(double fov) { return 1.0 / std::tan(fov * 0.5); }

float ViewProjection::PixelsPerUnit() const {
    return perspective ? float(fovScale) * HalfWidth() : float(width) / orthoWidth;
}

bool ViewProjection::PixelOf(const Point3& world, float& x, float& y, float& depth) const {
    const Point3 v = world * worldToView;
    const float hw = HalfWidth(), hh = HalfHeight(), f = PixelsPerUnit();
    depth = -v.z;
    if (perspective) {
        // Negated so that a NaN depth also ends here instead of reaching the divisions.
        if (!(depth > 0.0f)) {
            x = hw;
            y = hh;
            return false;
        }
        x = hw + f * (v.x / depth);
        y = hh - f * (v.y / depth);
    } else {
        x = hw + v.x * f;
        y = hh - v.y * f;
    }
    return true;
}

void ViewProjection::ViewPixel(const Point3& v, float& x, float& y) const {
    const float f = PixelsPerUnit();
    const float k = perspective ? f / -v.z : f;
    x = HalfWidth() + v.x * k;
    y = HalfHeight() - v.y * k;
}

void ViewProjection::PixelRay(float x, float y, Point3& origin, Point3& direction) const {
    const Matrix3 frame = Inverse(worldToView);
    const float hw = HalfWidth(), hh = HalfHeight();
    // With no width the scale is 0 too, and both branches below would divide by it.
    if (hw <= 0.0f) {
        origin = frame.Row(3);
        direction = VectorTransform(frame, {0, 0, -1});
    } else if (perspective) {
        const float f = PixelsPerUnit();
        const Point3 v((x - hw) / f, -((y - hh) / f), -1.0f);
        origin = frame.Row(3);
        direction = VectorTransform(frame, Normalize(v));
    } else {
        const float k = PixelsPerUnit();
        origin = Point3((x - hw) / k, -(y - hh) / k, 0.0f) * frame;
        direction = VectorTransform(frame, {0, 0, -1});
    }
}

float ViewProjection::UnitsPerPixel(float depth) const {
    return perspective ? depth / PixelsPerUnit() : orthoWidth / float(width);
}

float ViewProjection::FitDistance(float radius) const {
    // 1/fovScale is the tangent of half the horizontal angle; height/width makes it the vertical
    // one, so 1 becomes 0.75 at 800 by 600, and the smaller wins.
    const float halfTan = float(1.0 / fovScale) * std::min(1.0f, float(height) / float(width));
    // Sine, not tangent: the view's edge touches the sphere at right angles to its radius.
    return radius / std::sin(std::atan(halfTan));
}

float ViewProjection::FitOrthoWidth(float across, float up) const {
    return std::max(across, up * float(width) / float(height));
}

}  // namespace simhost
