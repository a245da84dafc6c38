/*
 * Turns points and matrices into text and compares them within a tolerance as GoogleTest
 * expectations. A mismatch marks the test failed but lets it run on, and the message text is built
 * only then.
 */
#include "near.h"

#include <cmath>
#include <sstream>

#include "geometry_checks.h"

namespace support {

std::string Text(const Point3& p) {
    std::ostringstream out;
    out.precision(9);
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

std::string Text(const Matrix3& m) {
    return Text(m.Row(0)) + " " + Text(m.Row(1)) + " " + Text(m.Row(2)) + " " + Text(m.Row(3));
}

using sdkkit::Near;  // a value that is no number is near nothing, not even itself

void ExpectNear(const Point3& want, const Point3& got, float eps, const std::string& what) {
    const bool near = Near(want, got, eps);
    EXPECT_TRUE(near) << (what.empty() ? "" : what + ": ") << "want " << Text(want) << ", got " << Text(got)
                      << " (within " << eps << ")";
}

void ExpectNear(const Matrix3& want, const Matrix3& got, float eps, const std::string& what) {
    // One flag gathers all twelve entries, so a matrix that is off gives a single failure showing
    // both values. After the first mismatch the remaining entries are not compared.
    bool near = true;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) near = near && Near(want.m[r][c], got.m[r][c], eps);
    EXPECT_TRUE(near) << (what.empty() ? "" : what + ": ") << "want " << Text(want) << "\n got " << Text(got)
                      << " (within " << eps << ")";
}

}  // namespace support
