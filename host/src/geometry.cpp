/*
 * Affine transforms on row vectors, with the quaternions and bounding boxes that go with them. A
 * matrix has three rows for rotation and scale and a fourth for translation, and a point p maps as
 * p * M. Its flags record which parts are known to be identity, so code that writes elements must
 * also clear or set the matching flags. Rotation can pass between matrix and quaternion through
 * SetRotate and the Quat constructor, which use the same sign convention and must change together.
 */
#include "hostsdk/geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// A row's length as length * factor, so that a row whose squares add up
// past the float range still has one. Where the plain length is finite it
// is taken as it is, with a factor of 1, and ordinary rows keep their bits;
// otherwise the row is divided by its largest magnitude first.
struct RowLength {
    float length;
    float factor;
};

// A row holding an infinity keeps its infinite plain length, because dividing by that infinity
// would give NaN.
RowLength LengthOfRow(const Point3& row) {
    const float plain = Length(row);
    if (!std::isinf(plain)) return {plain, 1.0f};
    const float largest = std::max({std::fabs(row.x), std::fabs(row.y), std::fabs(row.z)});
    if (std::isinf(largest)) return {plain, 1.0f};
    return {Length({row.x / largest, row.y / largest, row.z / largest}), largest};
}

float Det3(const Matrix3& a) {
    return a.m[0][0] * (a.m[1][1] * a.m[2][2] - a.m[1][2] * a.m[2][1]) -
           a.m[0][1] * (a.m[1][0] * a.m[2][2] - a.m[1][2] * a.m[2][0]) +
           a.m[0][2] * (a.m[1][0] * a.m[2][1] - a.m[1][1] * a.m[2][0]);
}

// Writing one of rows 0 to 2 can spoil both rotation and scale, so SetRow drops these two claims
// together.
constexpr unsigned RowsFlags = MatrixIdentityRotation | MatrixIdentityScale;

}  // namespace

Matrix3::Matrix3(const Point3& row0, const Point3& row1, const Point3& row2, const Point3& row3) {
    SetRow(0, row0);
    SetRow(1, row1);
    SetRow(2, row2);
    SetRow(3, row3);
    // Claims nothing, even if the rows happen to be identity; the factories below set the flags
    // they can vouch for afterwards.
    flags = 0;
}

void Matrix3::SetRow(int i, const Point3& p) {
    m[i][0] = p.x;
    m[i][1] = p.y;
    m[i][2] = p.z;
    flags &= i == 3 ? ~unsigned(MatrixIdentityTranslation) : ~RowsFlags;
}

void Matrix3::IdentityMatrix() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = (r == c) ? 1.0f : 0.0f;
    flags = MatrixIdentity;
}

// A zero row has no direction and stays zero. The two divisions stay separate because factor *
// length can overflow: for (3e38, 3e38, 0) the factor is 3e38 and the length about 1.414, and
// dividing in turn gives 0.707 per component.
void Matrix3::NoScale() {
    for (int r = 0; r < 3; ++r) {
        const RowLength len = LengthOfRow(Row(r));
        if (len.length != 0.0f)
            for (int c = 0; c < 3; ++c) m[r][c] = m[r][c] / len.factor / len.length;
    }
    flags |= MatrixIdentityScale;
}

// The rotation goes on the left, so it acts before the existing transform. Its own translation is
// zero, which leaves row 3 of this matrix unchanged.
void Matrix3::PreRotateX(float angle) { *this = RotateXMatrix(angle) * *this; }
void Matrix3::PreRotateY(float angle) { *this = RotateYMatrix(angle) * *this; }
void Matrix3::PreRotateZ(float angle) { *this = RotateZMatrix(angle) * *this; }

void Matrix3::SetRotate(const Quat& q) {
    // A scale held in the rows stays: each row keeps its length and takes
    // the direction of q's row. A node turned this way keeps its size.
    RowLength lengths[3];
    // The lengths must be read before the rows are overwritten below.
    for (int r = 0; r < 3; ++r) lengths[r] = LengthOfRow(Row(r));
    // Rows of the rotation that maps row vectors: v * R.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // Gives unit rows only for a unit quaternion. With z = w = 0.7071, a quarter turn, row 0
    // becomes (0, 1, 0), as in RotateZMatrix.
    m[0][0] = 1 - 2 * (y * y + z * z);
    m[0][1] = 2 * (x * y + w * z);
    m[0][2] = 2 * (x * z - w * y);
    m[1][0] = 2 * (x * y - w * z);
    m[1][1] = 1 - 2 * (x * x + z * z);
    m[1][2] = 2 * (y * z + w * x);
    m[2][0] = 2 * (x * z + w * y);
    m[2][1] = 2 * (y * z - w * x);
    m[2][2] = 1 - 2 * (x * x + y * y);
    // Length comes before factor, so that the product stays in range wherever the final element
    // does.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = m[r][c] * lengths[r].length * lengths[r].factor;
    flags &= ~unsigned(MatrixIdentityRotation);
}

// Compares elements exactly, without tolerance, and ignores flags; a NaN element makes a matrix
// unequal even to itself.
bool Matrix3::operator==(const Matrix3& b) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] != b.m[r][c]) return false;
    return true;
}

// Applies this matrix first and b second. Only row 3 picks up b's translation, as if each matrix
// had a fourth column of 0, 0, 0, 1.
Matrix3 Matrix3::operator*(const Matrix3& b) const {
    Matrix3 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            float sum = m[r][0] * b.m[0][c] + m[r][1] * b.m[1][c] + m[r][2] * b.m[2][c];
            if (r == 3) sum += b.m[3][c];
            out.m[r][c] = sum;
        }
    // A part of the product is known to be identity only if it is in both operands.
    out.flags = flags & b.flags;
    return out;
}

Matrix3 Inverse(const Matrix3& a) {
    // Rows 0..2 invert as a 3x3 (adjugate over determinant); the translation
    // row becomes -t * R^-1.
    const float det = Det3(a);
    // A singular matrix has no inverse; the zero factor turns its result into zeros instead of
    // infinities.
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    Matrix3 out;
    out.m[0][0] = (a.m[1][1] * a.m[2][2] - a.m[1][2] * a.m[2][1]) * inv;
    out.m[0][1] = (a.m[0][2] * a.m[2][1] - a.m[0][1] * a.m[2][2]) * inv;
    out.m[0][2] = (a.m[0][1] * a.m[1][2] - a.m[0][2] * a.m[1][1]) * inv;
    out.m[1][0] = (a.m[1][2] * a.m[2][0] - a.m[1][0] * a.m[2][2]) * inv;
    out.m[1][1] = (a.m[0][0] * a.m[2][2] - a.m[0][2] * a.m[2][0]) * inv;
    out.m[1][2] = (a.m[0][2] * a.m[1][0] - a.m[0][0] * a.m[1][2]) * inv;
    out.m[2][0] = (a.m[1][0] * a.m[2][1] - a.m[1][1] * a.m[2][0]) * inv;
    out.m[2][1] = (a.m[0][1] * a.m[2][0] - a.m[0][0] * a.m[2][1]) * inv;
    out.m[2][2] = (a.m[0][0] * a.m[1][1] - a.m[0][1] * a.m[1][0]) * inv;
    // Inverting an identity part gives identity again, so the claims carry over.
    out.flags = a.flags;
    // Needs the inverted rows above. With a uniform scale of 2 and translation (4, 0, 0), row 0 is
    // (0.5, 0, 0) and the new translation is (-2, 0, 0).
    for (int c = 0; c < 3; ++c)
        out.m[3][c] = -(a.m[3][0] * out.m[0][c] + a.m[3][1] * out.m[1][c] + a.m[3][2] * out.m[2][c]);
    return out;
}

// Leaves out the translation row, as suits directions; the operator below adds it for points.
Point3 VectorTransform(const Matrix3& a, const Point3& v) {
    return {v.x * a.m[0][0] + v.y * a.m[1][0] + v.z * a.m[2][0],
            v.x * a.m[0][1] + v.y * a.m[1][1] + v.z * a.m[2][1],
            v.x * a.m[0][2] + v.y * a.m[1][2] + v.z * a.m[2][2]};
}

Point3 operator*(const Point3& p, const Matrix3& a) { return VectorTransform(a, p) + a.Row(3); }

// Angles are in radians. A positive angle turns y towards z here, z towards x in RotateYMatrix and
// x towards y in RotateZMatrix.
Matrix3 RotateXMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix3 r({1, 0, 0}, {0, c, s}, {0, -s, c}, {0, 0, 0});
    r.flags = MatrixIdentityTranslation | MatrixIdentityScale;
    return r;
}

Matrix3 RotateYMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix3 r({c, 0, -s}, {0, 1, 0}, {s, 0, c}, {0, 0, 0});
    r.flags = MatrixIdentityTranslation | MatrixIdentityScale;
    return r;
}

Matrix3 RotateZMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix3 r({c, s, 0}, {-s, c, 0}, {0, 0, 1}, {0, 0, 0});
    r.flags = MatrixIdentityTranslation | MatrixIdentityScale;
    return r;
}

Matrix3 TranslationMatrix(const Point3& p) {
    Matrix3 r;
    r.IdentityMatrix();
    r.SetTranslation(p);
    return r;
}

Matrix3 ScaleMatrix(const Point3& s) {
    Matrix3 r({s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, {0, 0, 0});
    r.flags = MatrixIdentityTranslation | MatrixIdentityRotation;
    return r;
}

Quat::Quat(const Matrix3& a) {
    Matrix3 r = a;
    // The formulas below hold only for unit rows, so scale is removed from a copy.
    r.NoScale();
    const float (*m)[3] = r.m;
    // Inverse of Matrix3::SetRotate's mapping.
    const float trace = m[0][0] + m[1][1] + m[2][2];
    // Each branch divides by four times a component that is large enough to divide by. Here trace
    // + 1 equals 4w², so s is 4w: a quarter turn about z has trace 1, s = 2.828 and w = z = 0.707.
    // A half turn about x has trace -1 and w = 0, so the next branch takes s = 4 and x = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        w = 0.25f * s;
        x = (m[1][2] - m[2][1]) / s;
        y = (m[2][0] - m[0][2]) / s;
        z = (m[0][1] - m[1][0]) / s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        w = (m[1][2] - m[2][1]) / s;
        x = 0.25f * s;
        y = (m[0][1] + m[1][0]) / s;
        z = (m[2][0] + m[0][2]) / s;
    } else if (m[1][1] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        w = (m[2][0] - m[0][2]) / s;
        x = (m[0][1] + m[1][0]) / s;
        y = 0.25f * s;
        z = (m[1][2] + m[2][1]) / s;
    } else {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        w = (m[0][1] - m[1][0]) / s;
        x = (m[2][0] + m[0][2]) / s;
        y = (m[1][2] + m[2][1]) / s;
        z = 0.25f * s;
    }
}

Box3& Box3::operator+=(const Point3& p) {
    // An empty box has no meaningful corners to stretch, so the first point becomes both of them.
    if (IsEmpty()) {
        pmin = pmax = p;
        return *this;
    }
    for (int i = 0; i < 3; ++i) {
        if (p[i] < pmin[i]) pmin[i] = p[i];
        if (p[i] > pmax[i]) pmax[i] = p[i];
    }
    return *this;
}

Box3& Box3::operator+=(const Box3& b) {
    // An empty box adds nothing; its corners must not be taken for points.
    if (!b.IsEmpty()) {
        *this += b.pmin;
        *this += b.pmax;
    }
    return *this;
}
