#pragma once

// How well a point made from two clicks fits them, worked out by the host in
// double precision from what it knew of each click: the view it was made in
// and the pixel.
//
// Conventions, as the host's geometry: points are row vectors, a world point p
// shows in a view at v = p * rotation + translation (rows 0..2, then row 3);
// the eye looks along view -Z with Y up. A pixel (x, y), from the window's top
// left with y downward, lies on the line of sight
//   v = ((x - hw) / (s hw), -(y - hh) / (s hw), -1),  s = 1 / tan(fov / 2),
// with hw and hh half the window's width and height: the field of view is the
// full horizontal angle.

#include <string>
#include <vector>

namespace simhost {

struct V3d {
    double x = 0, y = 0, z = 0;

    V3d() = default;
    V3d(double x, double y, double z) : x(x), y(y), z(z) {}
    V3d operator+(const V3d& b) const { return {x + b.x, y + b.y, z + b.z}; }
    V3d operator-(const V3d& b) const { return {x - b.x, y - b.y, z - b.z}; }
    V3d operator-() const { return {-x, -y, -z}; }
    V3d operator*(double k) const { return {x * k, y * k, z * k}; }
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

double Dot(const V3d& a, const V3d& b);
V3d Cross(const V3d& a, const V3d& b);
double Length(const V3d& a);
V3d Normalized(const V3d& a);

// An affine map of row vectors: p * M = x*row[0] + y*row[1] + z*row[2] + row[3].
struct Affine3d {
    V3d row[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};

    V3d Point(const V3d& p) const { return Vector(p) + row[3]; }
    V3d Vector(const V3d& v) const { return row[0] * v.x + row[1] * v.y + row[2] * v.z; }
};
Affine3d Inverse(const Affine3d& m);  // of a map whose rows 0..2 are independent

// The view through a camera whose node has the world transform `frame`, as
// the host works it out in double: rows 0..2 made unit (a camera's scale
// does not change what it sees), then inverted. The view matrix a plug-in
// reads is this in float, rounded by about a ten-millionth of the eye's
// distance from the origin: far from it, enough to move the best fit.
Affine3d CameraWorldToView(const Affine3d& frame);

// One click: the perspective view it was made in, and its pixel.
struct Sight {
    Affine3d worldToView;
    double fov = 0.7853981633974483;  // radians, full horizontal
    int width = 400, height = 300;     // the view window, in pixels
    double x = 0, y = 0;               // the clicked pixel
};

// A line through `origin` along the unit `direction`.
struct Line3d {
    V3d origin, direction;
};

// From the view's eye through the clicked pixel.
Line3d LineOfSight(const Sight& sight);
// Where a world point shows in the sight's view; false when it lies on or
// behind the eye's plane.
bool ProjectToPixel(const Sight& sight, const V3d& world, double& x, double& y);
// Pixels between the click and where the world point shows; infinite
// behind the eye.
double PixelError(const Sight& sight, const V3d& world);

// Two lines at their closest approach. Parallel lines have no single closest
// pair: then `onFirst` is the first line's origin.
struct Approach {
    double miss = 0;          // the distance between the lines there
    double angleDegrees = 0;  // between the two directions, 0 to 180
    V3d onFirst, onSecond;    // the nearest points of each line
    V3d Midpoint() const { return (onFirst + onSecond) * 0.5; }
};
Approach ClosestApproach(const Line3d& first, const Line3d& second);

// The point whose images lie nearest both clicks (least squares of the pixel
// distances), by Gauss-Newton from `start`.
V3d BestFitPoint(const Sight& first, const Sight& second, const V3d& start);

// What a pair of clicks and the point made from them come to.
struct PickQuality {
    Sight sights[2];
    Line3d lines[2];
    Approach approach;
    V3d marker;                    // where the new node's position lies
    double markerSize = 0;         // its radius, 0 when it has none
    double markerPixelError[2] = {0, 0};
    V3d bestFit;
    double bestFitPixelError[2] = {0, 0};
    double markerToBestFit = 0;    // world units
};

// Lines that miss by more than this share of the marker's size, or lie
// within ShallowAngleDegrees of parallel, are called out.
constexpr double MissShareOfMarker = 0.5;
constexpr double ShallowAngleDegrees = 5.0;

PickQuality MeasurePick(const Sight& first, const Sight& second, const V3d& marker, double markerSize);

// One line of figures: "lines of sight miss by 0.33 and meet at 87.64
// degrees; clicks 0.27 and 0.30 px from the marker; best fit (-0.07, -10.01,
// 30.01) at 0.30 and 0.27 px, 0.01 from the marker".
std::string DescribePickQuality(const PickQuality& quality);
// What a person should be warned of, in words; none for a good pair.
std::vector<std::string> PickQualityCallouts(const PickQuality& quality);

}  // namespace simhost
