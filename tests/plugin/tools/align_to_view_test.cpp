// Align to view's geometry: a node given the rotation of a view.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "align_to_view.h"
#include "near.h"

namespace {

using support::ExpectNear;

// The world-to-view matrix of an eye whose frame has these rows.
Matrix3 ViewOfFrame(const Point3& x, const Point3& y, const Point3& z, const Point3& eye) {
    return Inverse(Matrix3(x, y, z, eye));
}

TEST(AlignedToView, TakesTheViewFramesAxesAndKeepsLengthsAndPosition) {
    // A node scaled 2, 3, 4, turned about x and standing at (7, 8, 9).
    const Matrix3 node({2, 0, 0}, {0, 0, 3}, {0, -4, 0}, {7, 8, 9});
    struct Case {
        const char* name;
        Matrix3 view;
        Matrix3 aligned;
    };
    const Case cases[] = {
        {"an unturned view", ViewOfFrame({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}),
         {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}, {7, 8, 9}}},
        {"a view turned a quarter about z", ViewOfFrame({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {-3, 0, 2}),
         {{0, 2, 0}, {-3, 0, 0}, {0, 0, 4}, {7, 8, 9}}},
        {"a front view", ViewOfFrame({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, -100, 0}),
         {{2, 0, 0}, {0, 0, 3}, {0, -4, 0}, {7, 8, 9}}},
    };
    for (const Case& c : cases) ExpectNear(c.aligned, AlignedToView(node, c.view), 1e-5f, c.name);
}

TEST(AlignedToView, SeenFromTheViewTheNodesAxesPointRightUpAndBack) {
    // An eye frame turned every way: unit rows 3-4-5 and 5-12-13 apart.
    const Point3 x(0.6f, 0.8f, 0), y(-0.8f * 5 / 13, 0.6f * 5 / 13, 12.0f / 13), z = CrossProd(x, y);
    const Matrix3 view = ViewOfFrame(x, y, z, {40, -30, 20});
    const Matrix3 node({1, 1, 0}, {0, 2, 0}, {0, 0, 0.5f}, {1, 2, 3});

    const Matrix3 aligned = AlignedToView(node, view);

    const Point3 inView[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r)
        ExpectNear(inView[r], Normalize(VectorTransform(view, aligned.Row(r))), 1e-5f, "axis " + std::to_string(r));
    EXPECT_EQ(Point3(1, 2, 3), aligned.Row(3));
}

// Lengths and directions of rows whose squares add up past the float range.
double LengthInDouble(const Point3& p) {
    return std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
}

TEST(AlignedToView, AHugeScaleStaysFiniteAndKeepsItsLengths) {
    const Point3 x(0.6f, 0.8f, 0), y(-0.8f * 5 / 13, 0.6f * 5 / 13, 12.0f / 13), z = CrossProd(x, y);
    const Matrix3 view = ViewOfFrame(x, y, z, {40, -30, 20});
    const Point3 frame[3] = {x, y, z};
    struct Case {
        const char* name;
        Point3 scale;
    };
    const Case cases[] = {
        {"1.85e19 each way", {1.85e19f, 1.85e19f, 1.85e19f}},
        {"1e30 along y", {1, 1e30f, 2}},
        {"3e38 each way", {3e38f, 3e38f, 3e38f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turned, so that each row has more than one component to square.
        Matrix3 node = ScaleMatrix(c.scale) * RotateZMatrix(0.5f) * RotateXMatrix(-0.3f);
        node.SetTranslation({1, 2, 3});

        const Matrix3 aligned = AlignedToView(node, view);

        for (int r = 0; r < 3; ++r) {
            const Point3 row = aligned.Row(r);
            ASSERT_TRUE(std::isfinite(row.x) && std::isfinite(row.y) && std::isfinite(row.z))
                << "row " << r << " of " << support::Text(aligned);
            const double length = LengthInDouble(row);
            EXPECT_NEAR(1.0, length / LengthInDouble(node.Row(r)), 1e-5) << "row " << r;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(frame[r][k], row[k] / length, 1e-5) << "row " << r << " column " << k;
        }
        EXPECT_EQ(Point3(1, 2, 3), aligned.Row(3));
    }
}

}  // namespace
