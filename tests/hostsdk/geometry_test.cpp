/*
 * Exercises the geometry types through small cases with known answers: matrix conventions,
 * inverses, scale removal, quaternion conversion, box growth and point arithmetic. Vectors
 * multiply from the left, so the leftmost matrix of a product acts first and row 3 adds the
 * translation. Rounded results pass through ExpectRowsNear and ExpectNear, which split a matrix
 * into rows and a row into components, while unrounded ones are compared exactly. The division
 * test records asserts in a list at namespace scope, so it has to empty that list before use and
 * restore the earlier handler before checking.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hostsdk/geometry.h"
#include "hostsdk/hostside.h"

namespace {

constexpr float HalfPi = 1.5707963705062866f;
constexpr float Pi = 3.1415927410125732f;
constexpr float Tolerance = 1e-5f;

// The three checks do not stop the test, so one failure still shows the other axes, and each
// message prints the whole point. A NaN component fails too.
void ExpectNear(const Point3& want, const Point3& got, float eps = Tolerance) {
    EXPECT_NEAR(want.x, got.x, eps) << "x of (" << got.x << ", " << got.y << ", " << got.z << ")";
    EXPECT_NEAR(want.y, got.y, eps) << "y of (" << got.x << ", " << got.y << ", " << got.z << ")";
    EXPECT_NEAR(want.z, got.z, eps) << "z of (" << got.x << ", " << got.y << ", " << got.z << ")";
}

// Covers the translation row as well as the three axes, but not the flags. The trace adds the row
// number, which the point messages lack.
void ExpectRowsNear(const Matrix3& want, const Matrix3& got, float eps = Tolerance) {
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        ExpectNear(want.Row(r), got.Row(r), eps);
    }
}

// Taking Point3 parameters lets callers pass plain braced triples; the last one is the
// translation.
Matrix3 Rows(Point3 a, Point3 b, Point3 c, Point3 t) { return Matrix3(a, b, c, t); }

TEST(MatrixConventions, RowVectorsWithTranslationInRowThree) {
    const Matrix3 m = Rows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 30});
    ExpectNear({10, 21, 30}, Point3(1, 0, 0) * m);  // x maps to row 0 plus row 3
    // Row 1 plus row 3: -1 + 10 = 9, 0 + 20 = 20, 0 + 30 = 30.
    ExpectNear({9, 20, 30}, Point3(0, 1, 0) * m);
    ExpectNear({10, 20, 30}, m.Translation());
}

TEST(MatrixConventions, TranslationFlagIsBitZeroAndWritingRowThreeClearsIt) {
    Matrix3 m;
    EXPECT_EQ(0u, m.flags) << "a default matrix has no flags";
    m.IdentityMatrix();
    EXPECT_EQ(1u, m.flags & MatrixIdentityTranslation) << "identity marks a zero translation";
    m.SetTranslation({1, 2, 3});
    EXPECT_EQ(0u, m.flags & MatrixIdentityTranslation);
    // Sets the bit again after SetTranslation cleared it; otherwise the last check could not tell
    // kept from never set.
    m.IdentityMatrix();
    m.SetRow(1, {0, 2, 0});
    EXPECT_EQ(1u, m.flags & MatrixIdentityTranslation) << "rows 0..2 leave the translation flag alone";
}

TEST(MatrixConventions, PreRotationsActBeforeTheMatrix) {
    struct Case {
        const char* name;
        void (Matrix3::*rotate)(float);
        float angle;
        Point3 in, out;  // in * R
    };
    const std::vector<Case> cases = {
        {"X by +pi/2 turns +y to +z", &Matrix3::PreRotateX, HalfPi, {0, 1, 0}, {0, 0, 1}},
        {"X by +pi/2 turns +z to -y", &Matrix3::PreRotateX, HalfPi, {0, 0, 1}, {0, -1, 0}},
        {"Y by +pi/2 turns +z to +x", &Matrix3::PreRotateY, HalfPi, {0, 0, 1}, {1, 0, 0}},
        {"Y by +pi/2 turns +x to -z", &Matrix3::PreRotateY, HalfPi, {1, 0, 0}, {0, 0, -1}},
        {"Y by pi turns +x to -x", &Matrix3::PreRotateY, Pi, {1, 0, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix3 m;
        // From an identity, the result is the rotation alone.
        m.IdentityMatrix();
        (m.*c.rotate)(c.angle);
        ExpectNear(c.out, VectorTransform(m, c.in));
    }

    // M becomes R * M: with M a translation, the rotation comes first and the
    // translation is untouched.
    Matrix3 m = TranslationMatrix({5, 6, 7});
    // Were the translation applied first, (0, 1, 0) would become (5, 7, 7) and turn to (5, -7, 7)
    // instead of (5, 6, 8).
    m.PreRotateX(HalfPi);
    ExpectNear({5, 6, 8}, Point3(0, 1, 0) * m);
    ExpectNear({5, 6, 7}, m.Translation());

    // Two pre-rotations: the later one acts first on a point.
    Matrix3 a;
    a.IdentityMatrix();
    a.PreRotateX(HalfPi);
    a.PreRotateY(HalfPi);
    // Under this product +z goes to +x by the Y turn, and the X turn leaves it there. The opposite
    // order would send +z to -y.
    ExpectRowsNear(RotateYMatrix(HalfPi) * RotateXMatrix(HalfPi), a);
}

TEST(MatrixInverse, UndoesRigidAndScaledMatrices) {
    Matrix3 rigid = RotateXMatrix(0.3f) * RotateYMatrix(-1.1f) * TranslationMatrix({4, -2, 9});
    Matrix3 scaled = ScaleMatrix({2, 0.5f, 3}) * RotateZMatrix(0.7f) * TranslationMatrix({-1, 1, 2});
    // Pointers let the loop visit both matrices without copying them into the list.
    for (const Matrix3* m : {&rigid, &scaled}) {
        const Matrix3 inv = Inverse(*m);
        for (const Point3& p : {Point3(1, 2, 3), Point3(-5, 0, 0.25f)}) ExpectNear(p, (p * *m) * inv, 1e-4f);
        Matrix3 identity;
        identity.IdentityMatrix();
        // Unlike the sample points, this checks every entry of the product, including the
        // translation that must cancel.
        ExpectRowsNear(identity, *m * inv, 1e-5f);
    }
}

TEST(MatrixNoScale, MakesEachRowUnitAndKeepsTranslation) {
    // With the scale leftmost, each row is stretched as a whole and the translation is not, so
    // making rows unit length recovers the rotation exactly up to rounding.
    Matrix3 m = ScaleMatrix({2, 3, 4}) * RotateZMatrix(0.5f) * TranslationMatrix({1, 2, 3});
    m.NoScale();
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(1.0f, Length(m.Row(r)), Tolerance) << "row " << r;
    ExpectRowsNear(RotateZMatrix(0.5f) * TranslationMatrix({1, 2, 3}), m);
}

TEST(MatrixQuat, RoundTripKeepsRotationScaleAndRowThree) {
    const Matrix3 source = RotateXMatrix(0.4f) * RotateYMatrix(2.5f) * RotateZMatrix(-0.9f);
    // Starts from an unrelated turn of 1.0 about z, so a SetRotate that failed to replace the old
    // directions would show.
    Matrix3 target = ScaleMatrix({2, 3, 4}) * RotateZMatrix(1.0f) * TranslationMatrix({7, 8, 9});
    target.SetRotate(Quat(ScaleMatrix({5, 5, 5}) * source));  // the quaternion carries no scale
    ExpectRowsNear(ScaleMatrix({2, 3, 4}) * source * TranslationMatrix({7, 8, 9}), target, 1e-4f);

    // A half turn exercises the branches that do not use the trace.
    for (const Matrix3& half : {RotateXMatrix(Pi), RotateYMatrix(Pi), RotateZMatrix(Pi)}) {
        // At a half turn the diagonal sums to -1, so a formula dividing by the root of 1 + trace
        // breaks down; x, y and z each lead to a different largest diagonal entry.
        Matrix3 m = TranslationMatrix({1, 1, 1});
        m.SetRotate(Quat(half));
        ExpectRowsNear(half * TranslationMatrix({1, 1, 1}), m);
    }
}

TEST(MatrixOps, VectorTransformIgnoresTranslationAndEqualityComparesValues) {
    Matrix3 m = RotateZMatrix(HalfPi) * TranslationMatrix({100, 100, 100});
    // Row 3 would add 100 to each component if it were applied.
    ExpectNear({0, 1, 0}, VectorTransform(m, {1, 0, 0}));

    Matrix3 a = m, b = m;
    b.flags ^= 0xFFu;
    EXPECT_TRUE(a == b) << "flags are not part of equality";
    // Equality has no tolerance that would hide a difference of 1e-6.
    b.m[2][1] += 1e-6f;
    EXPECT_FALSE(a == b);
    // Undoes the previous edit, so only the translation differs below.
    b = m;
    b.m[3][0] = 100.5f;
    EXPECT_FALSE(a == b) << "the translation row counts";
}

TEST(Box, DefaultIsEmptyAndTheFirstPointSetsBothCorners) {
    Box3 box;
    EXPECT_TRUE(box.IsEmpty());
    // Emptiness shows as pmin above pmax on every axis.
    EXPECT_GT(box.pmin.x, box.pmax.x);
    EXPECT_GT(box.pmin.y, box.pmax.y);
    EXPECT_GT(box.pmin.z, box.pmax.z);
    box += Point3(5, -3, 2);
    EXPECT_EQ(Point3(5, -3, 2), box.pmin);
    EXPECT_EQ(Point3(5, -3, 2), box.pmax);
    // Only the corners the point lies beyond move: x down to -1 in pmin, y up to 4 in pmax.
    box += Point3(-1, 4, 2);
    EXPECT_EQ(Point3(-1, -3, 2), box.pmin);
    EXPECT_EQ(Point3(5, 4, 2), box.pmax);
}

struct AssertCall {
    int line;
    std::string file, function, expression;
};
std::vector<AssertCall> assertCalls;
// Returning normally lets the failed check continue into the division.
void RecordAssert(int line, const char* file, const char* function, const char* expression) {
    assertCalls.push_back({line, file, function, expression});
}

TEST(PointDivision, ZeroDivisorIsReportedOnceThroughAssert1) {
    assertCalls.clear();
    AssertHandler previous = SetAssertHandler(RecordAssert);
    const Point3 p(1, 2, 3);
    // Read at run time because of volatile, so the division cannot be folded away.
    volatile float zero = 0.0f;
    const Point3 q = p / zero;
    // Still under the recorder, so an unwanted report for a divisor of 2 would raise the count.
    const Point3 fine = p / 2.0f;
    // Restored ahead of the fatal check below, which could leave the test early.
    SetAssertHandler(previous);

    // Fatal on mismatch, because the lines below index the first record.
    ASSERT_EQ(1u, assertCalls.size());
    EXPECT_EQ(319, assertCalls[0].line);
    EXPECT_EQ("point3.h", assertCalls[0].file);
    EXPECT_EQ("operator /", assertCalls[0].function);
    EXPECT_EQ("f != 0.0f", assertCalls[0].expression);
    EXPECT_FALSE(std::isfinite(q.x));
    ExpectNear({0.5f, 1, 1.5f}, fine);
}

TEST(PointOps, LengthAndNormalize) {
    EXPECT_FLOAT_EQ(5.0f, Length({3, 4, 0}));
    ExpectNear({0, 0.6f, 0.8f}, Normalize({0, 3, 4}));
    // Compared exactly: the zero length must be caught before dividing, or the components would be
    // NaN.
    EXPECT_EQ(Point3(0, 0, 0), Normalize({0, 0, 0})) << "a zero vector stays zero";
    EXPECT_FLOAT_EQ(32.0f, DotProd({1, 2, 3}, {4, 5, 6}));
}

}  // namespace
