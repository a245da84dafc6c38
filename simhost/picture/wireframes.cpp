/*
 * Turns an object into line segments in its own space, and measures how far those lines reach
 * without building them. Both entry points step to the innermost object and switch on its kind.
 * They share the helpers for a sphere's radius and a grid's half sizes and the table of camera
 * corners, so a change there moves the drawing and its reach together. Edges are appended, so the
 * caller's list keeps what it already held.
 */
#include "wireframes.h"

#include <cmath>

namespace simhost {

namespace {

// Unit circles of a few step counts, made once: small spheres take fewer steps.
struct Circle {
    std::vector<float> c, s;
    // Holds steps + 1 points, the last one back at the first angle, so a reader can take i and i +
    // 1 without wrapping.
    explicit Circle(int steps) {
        for (int i = 0; i <= steps; ++i) {
            c.push_back(std::cos(6.2831853f * i / steps));
            s.push_back(std::sin(6.2831853f * i / steps));
        }
    }
    int Steps() const { return int(c.size()) - 1; }
};

// Rounds down to a ready count: 24 or more gives 24, 12 to 23 gives 12, and anything less, zero
// and negatives included, gives 8.
const Circle& CircleOf(int steps) {
    static const Circle fine(24), middle(12), coarse(8);
    return steps >= 24 ? fine : steps >= 12 ? middle : coarse;
}

// The two axes are coordinate indices from 0 to 2 and must differ; the third coordinate keeps the
// value a new Point3 starts with.
void AddCircle(std::vector<Edge>& edges, float r, int axisA, int axisB, const Circle& circle) {
    for (int i = 0; i < circle.Steps(); ++i) {
        Point3 a, b;
        a[axisA] = r * circle.c[i];
        a[axisB] = r * circle.s[i];
        b[axisA] = r * circle.c[i + 1];
        b[axisB] = r * circle.s[i + 1];
        edges.push_back({a, b});
    }
}

float SphereRadius(const SimObject& shown, TimeTick t) { return shown.Params().Has(0) ? shown.Params().Float(0, t) : 10.0f; }

// Parameter 0 runs along y and parameter 1 along x: values of 60 and 100 give hy = 30 and hx = 50.
void GridHalves(const SimObject& shown, TimeTick t, float& hx, float& hy) {
    hy = (shown.Params().Has(0) ? shown.Params().Float(0, t) : 100.0f) * 0.5f;
    hx = (shown.Params().Has(1) ? shown.Params().Float(1, t) : 100.0f) * 0.5f;
}

// Listed in order round the rectangle, so neighbours share a side. All four lie equally far from
// the origin, which lets ReachOf measure just the first.
const Point3 CameraCorners[4] = {{-8, -6, -15}, {8, -6, -15}, {8, 6, -15}, {-8, 6, -15}};

}  // namespace

// The object's wireframe in object space, added to `edges`; a sphere's
// circles in `circleSteps` steps.
void AddEdgesOf(const SimObject& object, TimeTick t, int circleSteps, std::vector<Edge>& edges) {
    const SimObject& shown = *object.Innermost();
    switch (shown.Kind()) {
    case ObjectKind::Sphere: {
        const float r = SphereRadius(shown, t);
        const Circle& circle = CircleOf(circleSteps);
        AddCircle(edges, r, 0, 1, circle);
        AddCircle(edges, r, 0, 2, circle);
        AddCircle(edges, r, 1, 2, circle);
        break;
    }
    case ObjectKind::Box: {
        // Corners that differ in one coordinate share an edge.
        const std::vector<Point3> points = shown.PointsAt(t);
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j) {
                // Eight corners make 28 pairs, of which 12 agree in exactly two coordinates. The
                // comparison is exact, so corners along an edge must carry identical floats.
                int same = 0;
                for (int k = 0; k < 3; ++k) same += points[i][k] == points[j][k];
                if (same == 2) edges.push_back({points[i], points[j]});
            }
        break;
    }
    case ObjectKind::Grid: {
        float hx, hy;
        GridHalves(shown, t, hx, hy);
        for (int i = 0; i <= 4; ++i) {
            // Five lines each way, the outer two being the outline: hx = 50 puts them at -50, -25,
            // 0, 25 and 50.
            const float fx = -hx + 2 * hx * i / 4, fy = -hy + 2 * hy * i / 4;
            edges.push_back({{fx, -hy, 0}, {fx, hy, 0}});
            edges.push_back({{-hx, fy, 0}, {hx, fy, 0}});
        }
        break;
    }
    case ObjectKind::Camera:
        for (int i = 0; i < 4; ++i) {
            edges.push_back({{0, 0, 0}, CameraCorners[i]});
            edges.push_back({CameraCorners[i], CameraCorners[(i + 1) % 4]});
        }
        break;
    // Joins each point to all the others, so the count grows with the square: 4 points give 6
    // edges, 100 give 4950.
    default: {
        const std::vector<Point3> points = shown.PointsAt(t);
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j) edges.push_back({points[i], points[j]});
        // Without points a small cross stands in; its arm of 5 is the reach that ReachOf returns
        // for the same case.
        if (points.empty()) {
            edges.push_back({{-5, 0, 0}, {5, 0, 0}});
            edges.push_back({{0, -5, 0}, {0, 5, 0}});
        }
        break;
    }
    }
}

// How far the wireframe reaches from the object's origin, in object space.
float ReachOf(const SimObject& object, TimeTick t) {
    const SimObject& shown = *object.Innermost();
    switch (shown.Kind()) {
    // A negative radius draws the same circles, so its sign must not make the reach negative.
    case ObjectKind::Sphere: return std::fabs(SphereRadius(shown, t));
    case ObjectKind::Grid: {
        float hx, hy;
        GridHalves(shown, t, hx, hy);
        return std::hypot(hx, hy);
    }
    case ObjectKind::Camera: return Length(CameraCorners[0]);
    case ObjectKind::Box: {
        // Centred in x and y, from 0 to its height in z.
        const SimParams& p = shown.Params();
        // The farthest corner is a top one: parameters 60, 80 and 120 give (40, 30, 120), a reach
        // of 130.
        return Length({p.Float(1, t) * 0.5f, p.Float(0, t) * 0.5f, p.Float(2, t)});
    }
    default: {
        // Read in place: the points are not copied for a node that may not show.
        const std::vector<Point3>& points = shown.MeshPoints();
        // Squared lengths are compared, so one root at the end is enough.
        float reach2 = 0;
        for (const Point3& p : points) reach2 = std::max(reach2, p.x * p.x + p.y * p.y + p.z * p.z);
        return points.empty() ? 5.0f : std::sqrt(reach2);
    }
    }
}

}  // namespace simhost
