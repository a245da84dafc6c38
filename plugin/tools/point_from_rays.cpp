#include "point_from_rays.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "geometry_checks.h"

using sdkkit::IsFinite;

namespace {

constexpr float MinViewDot = 0.08f;  // 0x3DA3D70A

// Eyes that an inverse of a view matrix gives for one spot differ by up to
// about six float epsilons of their largest coordinate; a baseline that
// short has a direction made of rounding alone. Sixteen epsilons of the
// largest coordinate (at least of 1) leave a margin above that.
constexpr float SameEyeTolerance = 16.0f * FLT_EPSILON;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

float LargestMagnitude(const Point3& p) { return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); }

// |p| for a finite p, with no square to overflow or underflow: eyes 1e20
// apart are 1e20 apart, not infinitely far.
float LengthWithoutOverflow(const Point3& p) {
    const float largest = LargestMagnitude(p);
    if (largest == 0.0f || !std::isfinite(largest)) return largest;
    return largest * Length({p.x / largest, p.y / largest, p.z / largest});
}

// For finite eyes only.
bool SameEyeUpToRounding(const Point3& P1, const Point3& P2) {
    const float scale = std::max({1.0f, LargestMagnitude(P1), LargestMagnitude(P2)});
    return LengthWithoutOverflow(P2 - P1) <= SameEyeTolerance * scale;
}

// Finite, and of a length neither 0 nor beyond float range: it points somewhere.
bool IsDirection(const Point3& d) {
    const float length = Length(d);
    return IsFinite(d) && std::isfinite(length) && length != 0.0f;
}

// Rounding can push a cosine of two unit vectors just past 1; a NaN stays NaN.
float ClampCosine(float c) { return c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c); }

bool HasNoRotation(const Matrix3& m) {
    for (int row = 0; row < 3; ++row)
        if (m.Row(row) != Point3{}) return false;
    return true;
}

}  // namespace

bool RayEstimate::GivesPoint() const {
    const float tSum = tA + tB;
    return estimated && std::isfinite(a) && a != 0.0f && std::isfinite(tSum) && tSum != 0.0f &&
           std::isfinite(uDotD1) && uDotD1 != 0.0f && std::isfinite(uDotD2) && uDotD2 != 0.0f &&
           IsFinite(R);
}

RayEstimate EstimatePointFromRays(const Ray& first, const Ray& second) {
    const Point3& P1 = first.origin;
    const Point3& d1 = first.direction;
    const Point3& P2 = second.origin;
    const Point3& d2 = second.direction;

    RayEstimate r;
    // Eyes beyond float range have no baseline to divide by, and do not coincide.
    if (!IsFinite(P1) || !IsFinite(P2)) return r;
    r.a = Length(P1 - P2);
    // One eye seen through rounding has no baseline, as one eye exactly has
    // none: its division reports it.
    const bool oneEye = SameEyeUpToRounding(P1, P2);
    if (oneEye) r.a = 0.0f;
    // Any other pair the steps below cannot place is refused before the division.
    if (!oneEye && (!IsFinite(P2 - P1) || !std::isfinite(r.a) || !IsDirection(d1) || !IsDirection(d2))) return r;
    r.estimated = true;
    r.u = (P2 - P1) / r.a;
    r.tB = tanf(acosf(ClampCosine(DotProd(-r.u, d2))));
    r.uDotD1 = DotProd(r.u, d1);
    r.tA = tanf(acosf(ClampCosine(r.uDotD1)));
    r.k = r.tB / (r.tA + r.tB);
    for (int c = 0; c < 3; ++c) r.M[c] = P1[c] + (r.u[c] * r.k) * r.a;
    r.e = -DotProd(r.u, r.M);
    r.t1 = -(DotProd(r.u, P1) + r.e) / r.uDotD1;
    for (int c = 0; c < 3; ++c) r.X1[c] = P1[c] + r.t1 * d1[c];
    r.uDotD2 = DotProd(r.u, d2);
    r.t2 = -(DotProd(r.u, P2) + r.e) / r.uDotD2;
    for (int c = 0; c < 3; ++c) r.X2[c] = P2[c] + r.t2 * d2[c];
    for (int c = 0; c < 3; ++c) r.R[c] = (r.X2[c] - r.X1[c]) * 0.5f + r.X1[c];
    return r;
}

Ray RayOfPick(const Matrix3& viewMatrix, float fov, ScreenPoint pixel, int width, int height) {
    const Matrix3 inv = Inverse(viewMatrix);
    // A view matrix whose inverse floats cannot hold (its determinant past
    // float range either way gives zeros, its values infinities) has no eye.
    if (!IsFinite(inv) || HasNoRotation(inv)) return {{NaN, NaN, NaN}, {NaN, NaN, NaN}};
    const float hw = float(width) * 0.5f;
    const float hh = float(height) * 0.5f;
    // The one double-precision step.
    const float s = float(1.0 / std::tan(double(fov) * 0.5));
    const float mx = float(pixel.x);
    const float my = float(pixel.y);
    // The half width scales both axes: the field of view is the horizontal one.
    const Point3 v((mx - hw) / (s * hw), -((my - hh) / (s * hw)), -1.0f);

    Ray ray;
    ray.origin = inv.Row(3);
    ray.direction = VectorTransform(inv, Normalize(v));
    return ray;
}

Point3 ViewVectorOf(const Matrix3& viewMatrix) { return Normalize(VectorTransform(viewMatrix, {0.0f, 0.0f, 1.0f})); }

bool PairRejected(const Matrix3& firstView, const Point3& firstVector, const Matrix3& secondView,
                  const Point3& secondVector) {
    return firstView == secondView || DotProd(firstVector, secondVector) < MinViewDot;
}
