/*
 * Measures how well a 3D point agrees with two mouse clicks made in perspective views. MeasurePick
 * leads: it turns each click into a world line, finds where the lines pass closest, starts a
 * least-squares fit from the midpoint there, and measures pixel errors for both the marker and the
 * fit. The two text functions at the end only read its result. AddSight, ProjectToPixel and
 * LineOfSight each write out the same projection, the last one inverted, so a change to one must
 * be made in all three.
 */
#include "pick_quality.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "angles.h"
#include "projection.h"
#include "value_text.h"

namespace simhost {

double Dot(const V3d& a, const V3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

V3d Cross(const V3d& a, const V3d& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

double Length(const V3d& a) { return std::sqrt(Dot(a, a)); }

V3d Normalized(const V3d& a) {
    const double l = Length(a);
    // A zero vector has no direction and comes back unchanged instead of being divided by zero.
    return l > 0 ? a * (1.0 / l) : a;
}

Affine3d Inverse(const Affine3d& m) {
    // The inverse of the 3x3 part by its cofactors: for row vectors the rows
    // of the inverse's columns are the cross products of the other rows.
    const V3d& a = m.row[0];
    const V3d& b = m.row[1];
    const V3d& c = m.row[2];
    const V3d bc = Cross(b, c), ca = Cross(c, a), ab = Cross(a, b);
    // Zero when the rows are dependent, and the divisions below then give no finite inverse; the
    // caller must not pass such a map.
    const double det = Dot(a, bc);
    Affine3d inv;
    inv.row[0] = V3d(bc.x, ca.x, ab.x) * (1.0 / det);
    inv.row[1] = V3d(bc.y, ca.y, ab.y) * (1.0 / det);
    inv.row[2] = V3d(bc.z, ca.z, ab.z) * (1.0 / det);
    // From v = p R + t follows p = v R' - t R', with R' the inverse of R. Vector reads rows 0 to 2
    // of `inv`, so they must be filled first.
    inv.row[3] = -inv.Vector(m.row[3]);
    return inv;
}

Affine3d CameraWorldToView(const Affine3d& frame) {
    // The copy keeps row 3, the eye's position, as it is; only the axes are made unit.
    Affine3d unit = frame;
    for (int i = 0; i < 3; ++i) unit.row[i] = Normalized(frame.row[i]);
    return Inverse(unit);
}

namespace {

double Scale(const Sight& sight) { return ViewProjection::FovScale(sight.fov); }

// The clicks' pixel residuals and their derivatives by the world point.
struct Residuals {
    // Entries 0 and 1 are the first click's x and y, entries 2 and 3 the second's.
    double r[4] = {0, 0, 0, 0};
    V3d gradient[4];
    // Once false it stays false, and the entries of the sight that failed stay zero, so the
    // residuals mean nothing until this is checked.
    bool inFront = true;
};

void AddSight(const Sight& sight, const V3d& p, Residuals& out, int at) {
    const V3d v = sight.worldToView.Point(p);
    const double depth = -v.z;
    // Written as a negation so that a NaN depth is refused as well.
    if (!(depth > 0)) {
        out.inFront = false;
        return;
    }
    const double hw = sight.width * 0.5, hh = sight.height * 0.5, f = Scale(sight) * hw;
    // With hw = 200 and f = 200, a point at v.x = 50 and depth 100 shows at x = 200 + 200 * 50 /
    // 100 = 300.
    out.r[at] = hw + f * v.x / depth - sight.x;
    out.r[at + 1] = hh - f * v.y / depth - sight.y;
    // d(v.x / depth)/dv = (1/depth, 0, v.x/depth^2), as depth = -v.z.
    const V3d dx(f / depth, 0, f * v.x / (depth * depth));
    // The signs are opposite to those of dx because window y runs downward while view y runs up.
    const V3d dy(0, -f / depth, -f * v.y / (depth * depth));
    // dv/dp: v_j = sum_i p_i row[i]_j.
    const Affine3d& m = sight.worldToView;
    out.gradient[at] = {Dot(m.row[0], dx), Dot(m.row[1], dx), Dot(m.row[2], dx)};
    out.gradient[at + 1] = {Dot(m.row[0], dy), Dot(m.row[1], dy), Dot(m.row[2], dy)};
}

Residuals Evaluate(const Sight& first, const Sight& second, const V3d& p) {
    Residuals out;
    AddSight(first, p, out, 0);
    AddSight(second, p, out, 2);
    return out;
}

double Cost(const Residuals& r) {
    // An infinite cost makes BestFitPoint refuse any step that puts the point on or behind either
    // eye's plane.
    if (!r.inFront) return std::numeric_limits<double>::infinity();
    return r.r[0] * r.r[0] + r.r[1] * r.r[1] + r.r[2] * r.r[2] + r.r[3] * r.r[3];
}

// Solves A x = b for a symmetric 3x3 A by elimination with pivoting; false
// when A is singular.
bool Solve3(double a[3][3], double b[3], double x[3]) {
    // Works in place: both `a` and `b` are overwritten, so the caller must build them anew for
    // each solve.
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        // Only an exact zero or a NaN pivot is refused; a tiny pivot passes, and the result may
        // then be a very long step.
        if (!(std::fabs(a[pivot][col]) > 0)) return false;
        if (pivot != col) {
            for (int k = 0; k < 3; ++k) std::swap(a[col][k], a[pivot][k]);
            std::swap(b[col], b[pivot]);
        }
        for (int row = col + 1; row < 3; ++row) {
            const double f = a[row][col] / a[col][col];
            for (int k = col; k < 3; ++k) a[row][k] -= f * a[col][k];
            b[row] -= f * b[col];
        }
    }
    // Back substitution runs from the last row up, since each row needs the unknowns after it.
    for (int row = 2; row >= 0; --row) {
        double s = b[row];
        for (int k = row + 1; k < 3; ++k) s -= a[row][k] * x[k];
        x[row] = s / a[row][row];
    }
    return true;
}

std::string PointText(const V3d& p) {
    return "(" + FormatFixed(p.x, 2) + ", " + FormatFixed(p.y, 2) + ", " + FormatFixed(p.z, 2) + ")";
}

}  // namespace

Line3d LineOfSight(const Sight& sight) {
    // The inverse maps view to world. The eye is the view's origin, so row 3 of the inverse is its
    // world position.
    const Affine3d frame = Inverse(sight.worldToView);
    const double hw = sight.width * 0.5, hh = sight.height * 0.5, sw = Scale(sight) * hw;
    // Undoes the projection at depth 1. In a 400 by 300 window with sw = 200, pixel (300, 150)
    // gives (0.5, 0, -1). Both axes divide by the same sw, which comes from the width, so pixels
    // are square.
    const V3d v((sight.x - hw) / sw, -(sight.y - hh) / sw, -1.0);
    // Vector leaves out the translation, as a direction needs; Point would add the eye's position
    // to it.
    return {frame.row[3], Normalized(frame.Vector(v))};
}

bool ProjectToPixel(const Sight& sight, const V3d& world, double& x, double& y) {
    const V3d v = sight.worldToView.Point(world);
    const double depth = -v.z;
    // On this return x and y are left as the caller had them.
    if (!(depth > 0)) return false;
    const double hw = sight.width * 0.5, hh = sight.height * 0.5, f = Scale(sight) * hw;
    x = hw + f * v.x / depth;
    y = hh - f * v.y / depth;
    return true;
}

double PixelError(const Sight& sight, const V3d& world) {
    double x = 0, y = 0;
    if (!ProjectToPixel(sight, world, x, y)) return std::numeric_limits<double>::infinity();
    return std::hypot(x - sight.x, y - sight.y);
}

// Both directions must be unit, as the formulas leave out their squared lengths. For a line from
// the origin along x and one from (5, 0, 3) along y: b = 0, d = -5, e = 0, so t1 = 5, t2 = 0 and
// the miss is 3. These are whole lines, not rays, so a nearest point may lie behind an eye.
Approach ClosestApproach(const Line3d& first, const Line3d& second) {
    const V3d& d1 = first.direction;
    const V3d& d2 = second.direction;
    const V3d w = first.origin - second.origin;
    const V3d across = Cross(d1, d2);
    const double b = Dot(d1, d2), d = Dot(d1, w), e = Dot(d2, w);
    // |d1 x d2|^2 rather than 1 - b^2: it keeps its digits for nearly parallel lines.
    const double denominator = Dot(across, across);
    // The answer for parallel lines: the first line's origin, and its foot on the second line, at
    // distance e along it.
    double t1 = 0, t2 = e;
    if (denominator > 1e-300) {
        t1 = (b * e - d) / denominator;
        t2 = (e - b * d) / denominator;
    }
    Approach a;
    a.onFirst = first.origin + d1 * t1;
    a.onSecond = second.origin + d2 * t2;
    a.miss = Length(a.onFirst - a.onSecond);
    // The arguments are the sine and cosine of the angle. Unlike acos of b, this keeps its digits
    // near 0 and 180 degrees.
    a.angleDegrees = std::atan2(Length(across), b) * (180.0 / PiDouble);
    return a;
}

V3d BestFitPoint(const Sight& first, const Sight& second, const V3d& start) {
    V3d p = start;
    Residuals r = Evaluate(first, second, p);
    double cost = Cost(r);
    // A start on or behind either eye's plane is returned as it is, since there is no finite cost
    // to improve on.
    if (!std::isfinite(cost)) return p;
    for (int iteration = 0; iteration < 100; ++iteration) {
        double a[3][3] = {}, g[3] = {}, step[3] = {};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 3; ++i) {
                // Builds the normal equations: `a` sums the products of the gradients, and `g` is
                // the downhill side, hence the minus.
                g[i] -= r.gradient[k][i] * r.r[k];
                for (int j = 0; j < 3; ++j) a[i][j] += r.gradient[k][i] * r.gradient[k][j];
            }
        // A touch of damping: along nearly parallel lines of sight the depth
        // is hardly fixed, and the normal equations nearly singular.
        const double damping = 1e-12 * (a[0][0] + a[1][1] + a[2][2]);
        for (int i = 0; i < 3; ++i) a[i][i] += damping;
        if (!Solve3(a, g, step)) break;
        V3d delta(step[0], step[1], step[2]);
        bool better = false;
        // A full step may overshoot or pass behind an eye, so it is halved until the cost no
        // longer rises, at most 40 tries.
        for (int halving = 0; halving < 40 && !better; ++halving, delta = delta * 0.5) {
            const Residuals tried = Evaluate(first, second, p + delta);
            const double c = Cost(tried);
            // The cost therefore never grows from one iteration to the next. A NaN cost fails this
            // test too.
            if (c <= cost) {
                better = true;
                p = p + delta;
                r = tried;
                // Must be worked out before `cost` is replaced. A perfect fit with cost 0 gives 0
                // <= 0 and stops here.
                const bool settled = cost - c <= 1e-15 * cost || Length(delta) <= 1e-13 * (1.0 + Length(p));
                cost = c;
                if (settled) return p;
            }
        }
        // No shortened step helped, so the last accepted point is the answer.
        if (!better) break;
    }
    return p;
}

PickQuality MeasurePick(const Sight& first, const Sight& second, const V3d& marker, double markerSize) {
    PickQuality q;
    q.sights[0] = first;
    q.sights[1] = second;
    q.lines[0] = LineOfSight(first);
    q.lines[1] = LineOfSight(second);
    q.approach = ClosestApproach(q.lines[0], q.lines[1]);
    q.marker = marker;
    q.markerSize = markerSize;
    // The midpoint is a close start when the lines nearly meet, but it weighs world distance,
    // while the fit weighs pixels.
    q.bestFit = BestFitPoint(first, second, q.approach.Midpoint());
    for (int i = 0; i < 2; ++i) {
        q.markerPixelError[i] = PixelError(q.sights[i], marker);
        q.bestFitPixelError[i] = PixelError(q.sights[i], q.bestFit);
    }
    q.markerToBestFit = Length(marker - q.bestFit);
    return q;
}

std::string DescribePickQuality(const PickQuality& q) {
    return "lines of sight miss by " + FormatFixed(q.approach.miss, 2) + " and meet at " +
           FormatFixed(q.approach.angleDegrees, 2) + " degrees; clicks " + FormatFixed(q.markerPixelError[0], 2) +
           " and " + FormatFixed(q.markerPixelError[1], 2) + " px from the marker; best fit " + PointText(q.bestFit) +
           " at " + FormatFixed(q.bestFitPixelError[0], 2) + " and " + FormatFixed(q.bestFitPixelError[1], 2) +
           " px, " + FormatFixed(q.markerToBestFit, 2) + " from the marker";
}

std::vector<std::string> PickQualityCallouts(const PickQuality& q) {
    std::vector<std::string> words;
    // A marker of size 4 allows a miss of up to 2. With size 0, any miss above zero is called out.
    if (q.approach.miss > MissShareOfMarker * q.markerSize)
        words.push_back("the two lines of sight miss by " + FormatFixed(q.approach.miss, 2) +
                        ": the clicks may be on different features");
    // Eyes on opposite sides of the point fix it no better than eyes side by side.
    const double fromParallel = std::min(q.approach.angleDegrees, 180.0 - q.approach.angleDegrees);
    // Lines at 177 degrees are 3 from parallel and are called out; exactly 5 is not. This test
    // does not depend on the one above, so both warnings can appear.
    if (fromParallel < ShallowAngleDegrees)
        words.push_back("the two lines of sight are only " + FormatFixed(fromParallel, 2) +
                        " degrees from parallel: the point's depth along them is poorly fixed");
    return words;
}

}  // namespace simhost
