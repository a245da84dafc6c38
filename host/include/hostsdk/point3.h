#pragma once

#include <cmath>

#include "hostsdk/export.h"

// Reports a failed check and returns; what happens next is the caller's.
HOSTSDK_API void assert1(int line, const char* file, const char* function, const char* expression);

// A point or vector of three floats.
struct Point3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Point3() = default;
    constexpr Point3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    Point3 operator-() const { return {-x, -y, -z}; }
    Point3 operator+(const Point3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Point3 operator-(const Point3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Point3 operator*(float f) const { return {x * f, y * f, z * f}; }
    Point3& operator+=(const Point3& b) { x += b.x; y += b.y; z += b.z; return *this; }
    Point3& operator-=(const Point3& b) { x -= b.x; y -= b.y; z -= b.z; return *this; }

    // A zero divisor is reported through assert1 as the host's own header
    // reports it (line 319 of point3); the quotient is then left to IEEE.
    Point3 operator/(float f) const {
        if (!(f != 0.0f))
            assert1(319, "point3.h", "operator /", "f != 0.0f");
        return {x / f, y / f, z / f};
    }

    bool operator==(const Point3& b) const { return x == b.x && y == b.y && z == b.z; }
    bool operator!=(const Point3& b) const { return !(*this == b); }
};

inline Point3 operator*(float f, const Point3& p) { return p * f; }

// Dot products are summed as (x + y) + z, the order the tools rely on.
inline float DotProd(const Point3& a, const Point3& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

inline Point3 CrossProd(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Length(const Point3& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

// The zero vector stays zero rather than becoming NaN.
inline Point3 Normalize(const Point3& p) {
    const float len = Length(p);
    return len != 0.0f ? p / len : Point3{};
}
