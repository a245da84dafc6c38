#pragma once

// The host's geometry value types.
//
// Conventions, written once here:
//  * Points are row vectors: p maps to p * M = x*row0 + y*row1 + z*row2 + row3.
//  * Rows 0..2 hold rotation and scale; row 3 holds the translation, so a
//    node's position is row 3 of its world transform.
//  * Rotations are right-handed; PreRotateX/Y make M = R * M, so the turn acts
//    in M's own frame, before M.
//  * Bit 0 of Matrix3::flags (MatrixIdentityTranslation) says the translation
//    is zero. Whoever writes row 3 directly clears it.
//  * A default Box3 is empty: its minimum lies above its maximum.

#include "hostsdk/export.h"
#include "hostsdk/point3.h"

enum MatrixFlags : unsigned {
    MatrixIdentityTranslation = 1u << 0,
    MatrixIdentityRotation    = 1u << 1,
    MatrixIdentityScale       = 1u << 2,
    MatrixIdentity            = MatrixIdentityTranslation | MatrixIdentityRotation | MatrixIdentityScale,
};

struct Quat;

class HOSTSDK_API Matrix3 {
public:
    float m[4][3];       // rows; filled before they are read
    unsigned flags = 0;  // MatrixFlags

    Matrix3() = default;
    Matrix3(const Point3& row0, const Point3& row1, const Point3& row2, const Point3& row3);

    Point3 Row(int i) const { return {m[i][0], m[i][1], m[i][2]}; }
    void SetRow(int i, const Point3& p);  // row 3 clears the translation flag
    Point3 Translation() const { return Row(3); }
    void SetTranslation(const Point3& p) { SetRow(3, p); }

    void IdentityMatrix();
    void NoScale();
    void PreRotateX(float angle);
    void PreRotateY(float angle);
    void PreRotateZ(float angle);
    void SetRotate(const Quat& q);  // rows 0..2 take q's rotation, keeping their lengths; row 3 kept

    bool operator==(const Matrix3& b) const;  // the twelve values, not the flags
    bool operator!=(const Matrix3& b) const { return !(*this == b); }
    Matrix3 operator*(const Matrix3& b) const;
};

HOSTSDK_API Matrix3 Inverse(const Matrix3& m);
HOSTSDK_API Point3 VectorTransform(const Matrix3& m, const Point3& v);  // v * M without row 3
HOSTSDK_API Point3 operator*(const Point3& p, const Matrix3& m);        // p * M with row 3
HOSTSDK_API Matrix3 RotateXMatrix(float angle);
HOSTSDK_API Matrix3 RotateYMatrix(float angle);
HOSTSDK_API Matrix3 RotateZMatrix(float angle);
HOSTSDK_API Matrix3 TranslationMatrix(const Point3& p);
HOSTSDK_API Matrix3 ScaleMatrix(const Point3& s);

// A unit quaternion; the tools only pass it on.
struct HOSTSDK_API Quat {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    Quat() = default;
    Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit Quat(const Matrix3& m);  // the rotation of rows 0..2 (scale removed)
};

struct HOSTSDK_API Box3 {
    Point3 pmin{1e30f, 1e30f, 1e30f};
    Point3 pmax{-1e30f, -1e30f, -1e30f};

    Box3() = default;
    Box3(const Point3& a, const Point3& b) : pmin(a), pmax(b) {}

    bool IsEmpty() const { return pmin.x > pmax.x || pmin.y > pmax.y || pmin.z > pmax.z; }
    Box3& operator+=(const Point3& p);
    Box3& operator+=(const Box3& b);
};
