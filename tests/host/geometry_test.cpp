/*
 * Checks matrix, quaternion, box and point arithmetic against results worked out by hand. Points
 * are row vectors, so p * A * B applies A first, and a product written scale * rotation *
 * translation scales before it turns and moves. Results are compared within a tolerance through
 * two thin wrappers over the support helpers, exactly where no rounding is expected, or bit by
 * bit. Tests on very long rows measure in double, because float squares overflow there. The
 * division test swaps in a global assert handler that fills a shared list, so it clears the list
 * first and restores the old handler afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hostsdk/geometry.h"
#include "hostside.h"
#include "float_bits.h"
#include "near.h"

namespace {

// The nearest float lies about 4.4e-8 above the true value, so turned points miss their exact
// targets slightly and need a tolerance.
constexpr float HalfPi = 1.5707963705062866f;
constexpr float Pi = 3.1415927410125732f;
constexpr float Tolerance = 1e-5f;

// Geometry is exact to a few float steps here: tighter than the shared default.
void ExpectNear(const Point3& want, const Point3& got, float eps = Tolerance) { support::ExpectNear(want, got, eps); }

void ExpectRowsNear(const Matrix3& want, const Matrix3& got, float eps = Tolerance) {
    support::ExpectNear(want, got, eps);
}

Matrix3 Rows(Point3 a, Point3 b, Point3 c, Point3 t) { return Matrix3(a, b, c, t); }

TEST(MatrixConventions, RowVectorsWithTranslationInRowThree) {
    const Matrix3 m = Rows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 30});
    ExpectNear({10, 21, 30}, Point3(1, 0, 0) * m);  // x maps to row 0 plus row 3
    // Picks row 1 and adds row 3: (-1, 0, 0) + (10, 20, 30) = (9, 20, 30).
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
    // SetTranslation cleared the bit, so it must be set again before SetRow can be shown to keep
    // it.
    m.IdentityMatrix();
    m.SetRow(1, {0, 2, 0});
    EXPECT_EQ(1u, m.flags & MatrixIdentityTranslation) << "rows 0..2 leave the translation flag alone";
}

TEST(MatrixConventions, PreRotationsActBeforeTheMatrix) {
    struct Case {
        const char* name;
        // A member pointer lets one loop drive both PreRotateX and PreRotateY.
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
        m.IdentityMatrix();
        (m.*c.rotate)(c.angle);
        ExpectNear(c.out, VectorTransform(m, c.in));
    }

    // M becomes R * M: with M a translation, the rotation comes first and the
    // translation is untouched.
    Matrix3 m = TranslationMatrix({5, 6, 7});
    // (0, 1, 0) turns to (0, 0, 1) and then moves to (5, 6, 8). Moving first would give (5, 7, 7),
    // which turns to (5, -7, 7).
    m.PreRotateX(HalfPi);
    ExpectNear({5, 6, 8}, Point3(0, 1, 0) * m);
    ExpectNear({5, 6, 7}, m.Translation());

    // Two pre-rotations: the later one acts first on a point.
    Matrix3 a;
    a.IdentityMatrix();
    a.PreRotateX(HalfPi);
    a.PreRotateY(HalfPi);
    // Order matters: with Y acting first, +x goes to -z and then to +y. With X first, +x would
    // stay put and end at -z.
    ExpectRowsNear(RotateYMatrix(HalfPi) * RotateXMatrix(HalfPi), a);
}

TEST(MatrixInverse, UndoesRigidAndScaledMatrices) {
    Matrix3 rigid = RotateXMatrix(0.3f) * RotateYMatrix(-1.1f) * TranslationMatrix({4, -2, 9});
    Matrix3 scaled = ScaleMatrix({2, 0.5f, 3}) * RotateZMatrix(0.7f) * TranslationMatrix({-1, 1, 2});
    for (const Matrix3* m : {&rigid, &scaled}) {
        const Matrix3 inv = Inverse(*m);
        // Going out through m and back through its inverse rounds twice, hence the wider
        // tolerance.
        for (const Point3& p : {Point3(1, 2, 3), Point3(-5, 0, 0.25f)}) ExpectNear(p, (p * *m) * inv, 1e-4f);
        Matrix3 identity;
        identity.IdentityMatrix();
        ExpectRowsNear(identity, *m * inv, 1e-5f);
    }
}

TEST(MatrixNoScale, MakesEachRowUnitAndKeepsTranslation) {
    // Scaling on the left multiplies whole rows, so rows 0 to 2 have lengths 2, 3 and 4 and
    // dividing each by its length leaves the pure rotation.
    Matrix3 m = ScaleMatrix({2, 3, 4}) * RotateZMatrix(0.5f) * TranslationMatrix({1, 2, 3});
    m.NoScale();
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(1.0f, Length(m.Row(r)), Tolerance) << "row " << r;
    ExpectRowsNear(RotateZMatrix(0.5f) * TranslationMatrix({1, 2, 3}), m);
}

TEST(MatrixQuat, RoundTripKeepsRotationScaleAndRowThree) {
    const Matrix3 source = RotateXMatrix(0.4f) * RotateYMatrix(2.5f) * RotateZMatrix(-0.9f);
    // The target starts with a different turn, which SetRotate must replace while keeping the row
    // lengths 2, 3, 4 and the translation.
    Matrix3 target = ScaleMatrix({2, 3, 4}) * RotateZMatrix(1.0f) * TranslationMatrix({7, 8, 9});
    target.SetRotate(Quat(ScaleMatrix({5, 5, 5}) * source));  // the quaternion carries no scale
    ExpectRowsNear(ScaleMatrix({2, 3, 4}) * source * TranslationMatrix({7, 8, 9}), target, 1e-4f);

    // A half turn exercises the branches that do not use the trace.
    for (const Matrix3& half : {RotateXMatrix(Pi), RotateYMatrix(Pi), RotateZMatrix(Pi)}) {
        // A half turn has one 1 and two -1 on its diagonal, so 1 + trace is about 0 and cannot be
        // divided by. The three axes each make a different diagonal entry the largest.
        Matrix3 m = TranslationMatrix({1, 1, 1});
        m.SetRotate(Quat(half));
        ExpectRowsNear(half * TranslationMatrix({1, 1, 1}), m);
    }
}

// --- Rows of any length ---------------------------------------------------------

// Rows whose squares add up past the float range, measured in double.
double LengthInDouble(const Point3& p) {
    // Each cast widens the product before it is formed; a float product such as 2e38 * 2e38 would
    // already be infinite.
    return std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
}

// A quarter turn about z: its zero components are where an infinite length
// would make NaN.
const Quat QuarterTurnAboutZ(0.0f, 0.0f, 0.70710677f, 0.70710677f);

struct RowsCase {
    const char* name;
    Matrix3 m;
};

// Float ends near 3.4e38. The square of 1.85e19 is about 3.42e38, just past it, while 6e29 and
// 8e29 give a length of 1e30. In the last case the length of row 0, about 2.83e38, still fits a
// float although its squares do not, and the unit row 1 checks that ordinary and huge rows can
// mix.
const std::vector<RowsCase> hugeRows = {
    {"scaled 1.85e19 each way", Rows({1.85e19f, 0, 0}, {0, 1.85e19f, 0}, {0, 0, 1.85e19f}, {1, 2, 3})},
    {"scaled 1e30, turned", Rows({6e29f, 8e29f, 0}, {-8e29f, 6e29f, 0}, {0, 0, 1e30f}, {-4, 5, 6})},
    {"a row of two near the float limit", Rows({2e38f, 2e38f, 0}, {0, 1, 0}, {0, 0, 3e38f}, {0, 0, 0})},
};

TEST(MatrixRowLengths, SetRotateKeepsLengthsOfRowsWhoseSquaresOverflow) {
    // Turning an identity gives rows of length one, which serve as the expected directions below.
    Matrix3 turn;
    turn.IdentityMatrix();
    turn.SetRotate(QuarterTurnAboutZ);
    for (const RowsCase& c : hugeRows) {
        SCOPED_TRACE(c.name);
        Matrix3 m = c.m;
        m.SetRotate(QuarterTurnAboutZ);
        for (int r = 0; r < 3; ++r) {
            const Point3 row = m.Row(r);
            // Stops at the first infinity or NaN, since the ratios below would then say nothing
            // useful.
            ASSERT_TRUE(std::isfinite(row.x) && std::isfinite(row.y) && std::isfinite(row.z))
                << "row " << r << ": " << row.x << " " << row.y << " " << row.z;
            const double want = LengthInDouble(c.m.Row(r)), got = LengthInDouble(row);
            // A ratio makes the tolerance relative; an absolute 1e-6 would be far below one float
            // step at 1e30.
            EXPECT_NEAR(1.0, got / want, 1e-6) << "row " << r << " kept " << got << " of " << want;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(turn.m[r][k], row[k] / got, 1e-6) << "row " << r << " column " << k;
        }
        // Exact comparison, because row 3 must be left untouched rather than recomputed.
        EXPECT_EQ(c.m.Row(3), m.Row(3));
    }
}

TEST(MatrixRowLengths, NoScaleMakesRowsWhoseSquaresOverflowUnit) {
    for (const RowsCase& c : hugeRows) {
        SCOPED_TRACE(c.name);
        Matrix3 m = c.m;
        m.NoScale();
        for (int r = 0; r < 3; ++r) {
            // The expected row is the original over its double length: (6e29, 8e29, 0) / 1e30
            // gives (0.6, 0.8, 0).
            const double length = LengthInDouble(c.m.Row(r));
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(c.m.m[r][k] / length, m.m[r][k], 1e-6) << "row " << r << " column " << k;
        }
    }
}

// What the rows of ordinary matrices became before lengths could overflow,
// to the bit; the second has squares that add up to just below the limit.
TEST(MatrixRowLengths, OrdinaryRowsComeOutBitForBitAsBefore) {
    // This is (1, 2, 3, 4) / sqrt(30), a unit quaternion whose rotation has no zero entries, so
    // every product contributes to the result.
    const Quat q(0.18257418f, 0.36514837f, 0.5477226f, 0.73029673f);
    const Matrix3 ordinary = Rows({1.5f, -2.25f, 0.75f}, {0.3f, 4.1f, -1.7f}, {-3.3f, 0.2f, 2.9f}, {7, 8, 9});
    // The sums of squares are about 3e38, 2e38 and 3.24e38, all still finite in float.
    const Matrix3 large = Rows({1e19f, 1e19f, 1e19f}, {-1e19f, 0, 1e19f}, {0, 0, 1.8e19f}, {7, 8, 9});
    using Bits = std::uint32_t[3][3];
    struct Case {
        const char* name;
        Matrix3 m;
        bool rotate;  // SetRotate(q), else NoScale()
        Bits bits;
    };
    // Each table holds rows 0 to 2 in order; row 3 is not part of this comparison.
    const Case cases[] = {
        {"SetRotate, ordinary", ordinary, true,
         {{0x3EBF92A6, 0x4027A052, 0xBF6F774F}, {0xC03DCE86, 0x3FBDCE85, 0x403DCE85},
          {0x404E6663, 0x3F161BED, 0x403BA2E7}}},
        {"SetRotate, large", large, true,
         {{0x5E00328F, 0x5F60587C, 0xDEA03F33}, {0xDF02D74E, 0x5E82D74D, 0x5F02D74D},
          {0x5F372FD2, 0x5E053A0F, 0x5F268891}}},
        {"NoScale, ordinary", ordinary, false,
         {{0x3F08D677, 0xBF4D41B3, 0x3E88D677}, {0x3D8A1C6C, 0x3F6BF08D, 0xBEC3A844},
          {0xBF401969, 0x3D3A4730, 0x3F28D083}}},
        {"NoScale, large", large, false,
         {{0x3F13CD3A, 0x3F13CD3A, 0x3F13CD3A}, {0xBF3504F4, 0x00000000, 0x3F3504F4},
          {0x00000000, 0x00000000, 0x3F800000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix3 m = c.m;
        if (c.rotate)
            m.SetRotate(q);
        else
            m.NoScale();
        // Comparing bits catches a change in the last place, such as from reordered float
        // operations, and tells 0 from -0, which == would not.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(c.bits[r][k], support::BitsOf(m.m[r][k]))
                    << "row " << r << " column " << k << " is " << m.m[r][k];
    }
}

TEST(MatrixOps, VectorTransformIgnoresTranslationAndEqualityComparesValues) {
    Matrix3 m = RotateZMatrix(HalfPi) * TranslationMatrix({100, 100, 100});
    // The full product would give (100, 101, 100); leaving out row 3 gives (0, 1, 0).
    ExpectNear({0, 1, 0}, VectorTransform(m, {1, 0, 0}));

    Matrix3 a = m, b = m;
    // Flipping bits makes the flags differ whatever they held before.
    b.flags ^= 0xFFu;
    EXPECT_TRUE(a == b) << "flags are not part of equality";
    // This entry is zero in a turn about z, so the small step is not lost to rounding.
    b.m[2][1] += 1e-6f;
    EXPECT_FALSE(a == b);
    // Starts from a fresh copy so that the change in row 3 is the only difference.
    b = m;
    b.m[3][0] = 100.5f;
    EXPECT_FALSE(a == b) << "the translation row counts";
}

TEST(Box, DefaultIsEmptyAndTheFirstPointSetsBothCorners) {
    Box3 box;
    EXPECT_TRUE(box.IsEmpty());
    // An empty box has crossed corners on all three axes, not just one.
    EXPECT_GT(box.pmin.x, box.pmax.x);
    EXPECT_GT(box.pmin.y, box.pmax.y);
    EXPECT_GT(box.pmin.z, box.pmax.z);
    box += Point3(5, -3, 2);
    EXPECT_EQ(Point3(5, -3, 2), box.pmin);
    EXPECT_EQ(Point3(5, -3, 2), box.pmax);
    // The point lowers pmin.x and raises pmax.y; z is equal and stays.
    box += Point3(-1, 4, 2);
    EXPECT_EQ(Point3(-1, -3, 2), box.pmin);
    EXPECT_EQ(Point3(5, 4, 2), box.pmax);
}

// Strings hold their own copies of the text, so a record does not depend on the pointers given to
// the handler.
struct AssertCall {
    int line;
    std::string file, function, expression;
};
std::vector<AssertCall> assertCalls;
// A plain function has no captured state, so the calls go to the list above. It returns normally,
// which lets the division carry on.
void RecordAssert(int line, const char* file, const char* function, const char* expression) {
    assertCalls.push_back({line, file, function, expression});
}

TEST(PointDivision, ZeroDivisorIsReportedOnceThroughAssert1) {
    assertCalls.clear();
    AssertHandler previous = SetAssertHandler(RecordAssert);
    const Point3 p(1, 2, 3);
    // volatile keeps the compiler from working out the division by zero in advance.
    volatile float zero = 0.0f;
    const Point3 q = p / zero;
    // Runs while the recorder is still installed, so the count of one also shows that a nonzero
    // divisor reports nothing.
    const Point3 fine = p / 2.0f;
    // Must come before ASSERT_EQ, which leaves the test on failure and would otherwise leave the
    // recorder installed for later tests.
    SetAssertHandler(previous);

    ASSERT_EQ(1u, assertCalls.size());
    EXPECT_EQ(319, assertCalls[0].line);
    EXPECT_EQ("point3.h", assertCalls[0].file);
    EXPECT_EQ("operator /", assertCalls[0].function);
    EXPECT_EQ("f != 0.0f", assertCalls[0].expression);
    // The report does not stop the division: 1 / 0 still yields an infinity.
    EXPECT_FALSE(std::isfinite(q.x));
    ExpectNear({0.5f, 1, 1.5f}, fine);
}

TEST(PointOps, LengthAndNormalize) {
    EXPECT_FLOAT_EQ(5.0f, Length({3, 4, 0}));
    ExpectNear({0, 0.6f, 0.8f}, Normalize({0, 3, 4}));
    // Dividing by a zero length would give NaN, which equals nothing, so this needs a special case
    // for length zero.
    EXPECT_EQ(Point3(0, 0, 0), Normalize({0, 0, 0})) << "a zero vector stays zero";
    EXPECT_FLOAT_EQ(32.0f, DotProd({1, 2, 3}, {4, 5, 6}));
}

}  // namespace
