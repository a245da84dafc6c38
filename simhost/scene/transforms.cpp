#include "transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "angles.h"
#include "value_text.h"
#include "values.h"

namespace simhost {

namespace {

// Lengths and directions where a vector's squares, or the difference that
// makes it, lie outside what a float holds (beyond about 1.8e19, below about
// 1e-19): worked out in double. Other vectors are measured exactly as Length
// and Normalize measure them.
bool Ordinary(float length) { return std::isfinite(length) && length >= 1e-18f; }

struct Measured {
    double length = 0;
    Point3 unit;  // none when the length is 0
};

Measured MeasureWide(double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0) return {};
    return {length, Point3(float(x / length), float(y / length), float(z / length))};
}

Measured Measure(const Point3& p) {
    const float length = Length(p);
    return Ordinary(length) ? Measured{length, p / length} : MeasureWide(p.x, p.y, p.z);
}

// The direction from `to` towards `from`.
Point3 UnitDifference(const Point3& from, const Point3& to) {
    const Point3 d = from - to;
    const float length = Length(d);
    if (Ordinary(length)) return d / length;
    return MeasureWide(double(from.x) - to.x, double(from.y) - to.y, double(from.z) - to.z).unit;
}

}  // namespace

Matrix3 ComposeTransform(const TransformParts& parts) {
    Matrix3 tm = ScaleMatrix(parts.scale) * RotateXMatrix(Radians(parts.rotationDegrees.x)) *
                 RotateYMatrix(Radians(parts.rotationDegrees.y)) *
                 RotateZMatrix(Radians(parts.rotationDegrees.z));
    tm.SetTranslation(parts.position);
    return tm;
}

RotationAndScale SplitRotationAndScale(const Matrix3& tm) {
    RotationAndScale split;
    for (int i = 0; i < 3; ++i) {
        const Measured row = Measure(tm.Row(i));
        split.scale[i] = float(row.length);
        split.rows[i] = row.length != 0.0 ? row.unit : tm.Row(i);
    }
    // A mirrored frame shows as a negative x scale.
    if (DotProd(CrossProd(split.rows[0], split.rows[1]), split.rows[2]) < 0.0f) {
        split.scale.x = -split.scale.x;
        split.rows[0] = -split.rows[0];
    }
    return split;
}

TransformParts DecomposeTransform(const Matrix3& tm) {
    TransformParts parts;
    parts.position = tm.Translation();
    const RotationAndScale split = SplitRotationAndScale(tm);
    const Point3* rows = split.rows;
    parts.scale = split.scale;
    // Rows of Rx*Ry*Rz: row 0 = (cy cz, cy sz, -sy), row 1 = (.., .., sx cy), row 2 = (.., -sx, cx cy).
    const float sy = std::max(-1.0f, std::min(1.0f, -rows[0].z));
    float ax, ay = std::asin(sy), az;
    if (std::fabs(sy) < 0.99999f) {
        ax = std::atan2(rows[1].z, rows[2].z);
        az = std::atan2(rows[0].y, rows[0].x);
    } else {  // gimbal lock: the z turn is folded into the x turn
        ax = std::atan2(-rows[2].y, rows[1].y);
        az = 0.0f;
    }
    parts.rotationDegrees = {Degrees(ax), Degrees(ay), Degrees(az)};
    return parts;
}

std::string FormatTransform(const Matrix3& tm) {
    const TransformParts parts = DecomposeTransform(tm);
    std::string text = "pos " + FormatPoint(parts.position);
    if (!Near(parts.rotationDegrees, {0, 0, 0}, 1e-4f)) text += ", rot " + FormatPoint(parts.rotationDegrees);
    if (!Near(parts.scale, {1, 1, 1}, 1e-4f)) text += ", scale " + FormatPoint(parts.scale);
    return text;
}

bool LocalUnder(const Matrix3& parent, const Matrix3& world, Matrix3& local) {
    // world = local * parent: the rows take A^-1, the position (w - p) A^-1,
    // where A is the parent's rows 0..2 and p its position.
    double a[3][3], inv[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a[r][c] = parent.m[r][c];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inv[r][c] = a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1];  // the cofactor, transposed
        }
    const double det = a[0][0] * inv[0][0] + a[0][1] * inv[1][0] + a[0][2] * inv[2][0];
    if (!std::isfinite(det) || det == 0.0) return false;
    double rows[4][3];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) rows[r][c] = double(world.m[r][c]) - (r == 3 ? double(parent.m[3][c]) : 0.0);
    Matrix3 made = world;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const double v = (rows[r][0] * inv[0][c] + rows[r][1] * inv[1][c] + rows[r][2] * inv[2][c]) / det;
            if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
            made.m[r][c] = float(v);
        }
    made.flags = 0;
    // What the node's world will be, worked out as TransformAt does.
    if (!IsFinite(made * parent)) return false;
    local = made;
    return true;
}

Matrix3 LookAtTransform(const Point3& eye, const Point3& target) {
    Point3 back = UnitDifference(eye, target);
    if (Length(back) == 0.0f) back = {0, 0, 1};
    Point3 right = CrossProd({0, 0, 1}, back);
    if (Length(right) < 1e-6f) right = CrossProd({0, 1, 0}, back);
    right = Normalize(right);
    const Point3 up = CrossProd(back, right);
    return Matrix3(right, up, back, eye);
}

}  // namespace simhost

namespace simhost {

bool IsHeldTransform(const Matrix3& tm) {
    if (!IsFinite(tm)) return false;
    // Of a finite matrix, DecomposeTransform's position and angles are
    // finite; its scale is not where a row is longer than a float holds.
    for (int r = 0; r < 3; ++r) {
        const double x = tm.m[r][0], y = tm.m[r][1], z = tm.m[r][2];
        if (!std::isfinite(float(std::sqrt(x * x + y * y + z * z)))) return false;
    }
    return true;
}

}  // namespace simhost
