#pragma once

// The geometry of the two-view pick: the ray of a pick, the test that two
// views can give a point, and the point two rays aim at. Pure functions of
// plain values, so that they can be checked without a host.

#include "hostsdk/geometry.h"
#include "hostsdk/plugin.h"
#include "ray.h"

// Every value the estimate goes through, kept so that a caller can tell a
// point from the rubble of a degenerate pair.
struct RayEstimate {
    // False when the pair was refused before its baseline was divided by: an
    // eye or a direction that is not finite, no direction at all, or eyes too
    // far apart for float to measure. Nothing below is worked out then.
    bool estimated = false;
    float a = 0.0f;      // distance between the eyes; 0 for one eye up to rounding
    Point3 u;            // unit baseline, first eye to second
    float tA = 0.0f;     // tangent of the angle at the first eye
    float tB = 0.0f;     // tangent of the angle at the second eye
    float k = 0.0f;      // where the foot falls on the baseline, 0 at the first eye
    Point3 M;            // the foot
    float e = 0.0f;      // the plane through M across the baseline: u . X + e = 0
    float uDotD1 = 0.0f;
    float uDotD2 = 0.0f;
    float t1 = 0.0f, t2 = 0.0f;
    Point3 X1, X2;       // where each ray crosses the plane
    Point3 R;            // halfway between them: the estimate

    // False for a pair refused before the estimate, eyes that coincide, a
    // zero divisor or a view window of no width: then R is no place to put
    // anything.
    bool GivesPoint() const;
};

// Two finite eyes that coincide, exactly or up to rounding (closer than
// sixteen float epsilons of their largest coordinate, at least of 1), have a
// baseline of 0: its division reports them through assert1, and the
// estimate then gives no point. No other pair reaches a division by 0.
RayEstimate EstimatePointFromRays(const Ray& first, const Ray& second);

// The world-space ray through a pixel of a view window of width x height
// pixels, for the view's world-to-view matrix and its horizontal field of
// view in radians. A view matrix that has no inverse in float gives a ray of
// NaN, which the estimate refuses.
Ray RayOfPick(const Matrix3& viewMatrix, float fov, ScreenPoint pixel, int width, int height);

// The view's third row made unit length: what the pair test compares.
Point3 ViewVectorOf(const Matrix3& viewMatrix);

// Two picks from one view, or from views that look too far apart (a dot
// product of their view vectors below 0.08), cannot give a point.
bool PairRejected(const Matrix3& firstView, const Point3& firstVector, const Matrix3& secondView,
                  const Point3& secondVector);
