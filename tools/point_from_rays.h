#pragma once

// The geometry of the two-view pick: the ray of a pick, the test that two
// views can give a point, and the point two rays aim at. Pure functions, so
// that they can be checked without a host.

#include "hostsdk/geometry.h"
#include "hostsdk/services.h"
#include "tools/pick_point_mode.h"
#include "tools/ray.h"

// Every value the estimate goes through, kept so that a caller can tell a
// point from the rubble of a degenerate pair.
struct RayEstimate {
    float a = 0.0f;      // distance between the eyes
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

    // False for eyes that coincide, a zero divisor or a view window of no
    // width: then R is no place to put anything.
    bool GivesPoint() const;
};

// Two eyes that coincide are reported through assert1 by the baseline's
// division, and the estimate then gives no point.
RayEstimate EstimatePointFromRays(const Ray& first, const Ray& second);

// The world-space ray through the record's pixel, for a view window of
// width x height pixels.
Ray RayOfPick(const PickRecord& record, int width, int height);

// The view's third row made unit length: what the pair test compares.
Point3 ViewVectorOf(const Matrix3& viewMatrix);

// Two picks from one view, or from views that look too far apart (a dot
// product of their view vectors below 0.08), cannot give a point.
bool PairRejected(const PickRecord& first, const PickRecord& second);

// The marker: a sphere of the size with 4 segments, placed at the position at
// time 0, then one complete redraw. Stops at the first thing the host fails
// to give. True when the node was made.
bool CreateMarkerSphere(Interface* ip, float size, const Point3& position);
