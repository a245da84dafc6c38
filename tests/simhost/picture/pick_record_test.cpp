// The host's record of a pick, with the built plug-in: its clicks and the
// measure of the pair that made the marker.

#include "picture_fixture.h"

namespace {

// The host's record of a pick: the first click while the mode runs, then the
// pair that made the marker, measured.
TEST_F(Pictures, HostMeasuresThePairThatMadeTheMarker) {
    const Point3 apex = simhost::Scene::DefaultApex();
    ASSERT_TRUE(host.PressControl(PickButton));
    EXPECT_EQ(nullptr, host.FirstPickOfRunningMode());
    const ScreenPoint firstClick = PixelOf(1, apex);
    ASSERT_TRUE(host.ClickViewport(1, firstClick));
    const simhost::Host::PickClick* first = host.FirstPickOfRunningMode();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, first->viewport);
    EXPECT_EQ(firstClick.x, first->sight.x);
    EXPECT_EQ(firstClick.y, first->sight.y);
    EXPECT_EQ(nullptr, host.LastPickQuality()) << "one click makes nothing";

    ASSERT_TRUE(host.ClickViewport(2, PixelOf(2, apex)));
    EXPECT_EQ(nullptr, host.ActivePickMode());
    EXPECT_EQ(nullptr, host.FirstPickOfRunningMode()) << "the mode has ended";
    const simhost::PickQuality* q = host.LastPickQuality();
    ASSERT_NE(nullptr, q);
    const std::string words = simhost::DescribePickQuality(*q);
    // Clicks rounded to whole pixels some 280 units away: well under a unit.
    EXPECT_LT(q->approach.miss, 1.0) << words;
    EXPECT_GT(q->approach.angleDegrees, 80.0) << words;
    EXPECT_LT(q->approach.angleDegrees, 95.0) << words;
    EXPECT_LT(q->markerPixelError[0], 1.0) << words;
    EXPECT_LT(q->markerPixelError[1], 1.0) << words;
    EXPECT_NEAR(5.0, q->markerSize, 1e-5) << "the Size spinner's radius";
    EXPECT_LT(simhost::Length(q->bestFit - simhost::V3d(apex.x, apex.y, apex.z)), 0.5) << words;
    EXPECT_TRUE(simhost::PickQualityCallouts(*q).empty()) << words;
    EXPECT_EQ(host.GetScene().Nodes().back().get(), host.LastPick()->marker);

    host.UseDefaultScene();
    EXPECT_EQ(nullptr, host.LastPick()) << "a new scene forgets the pick";
}

TEST_F(Pictures, ClicksOnDifferentFeaturesAreCalledOut) {
    Pick(simhost::Scene::DefaultApex(), host.GetScene().Find("Sphere01")->TransformAt(0).Row(3));
    const simhost::PickQuality* q = host.LastPickQuality();
    ASSERT_NE(nullptr, q);
    const std::vector<std::string> callouts = simhost::PickQualityCallouts(*q);
    ASSERT_EQ(1u, callouts.size()) << simhost::DescribePickQuality(*q);
    EXPECT_EQ(0u, callouts[0].find("the two lines of sight miss by ")) << callouts[0];
    EXPECT_GT(q->approach.miss, simhost::MissShareOfMarker * q->markerSize);
    // The best fit is the least squares of the pixel distances: never worse than the marker.
    const auto squares = [](const double (&e)[2]) { return e[0] * e[0] + e[1] * e[1]; };
    const double atMarker = squares(q->markerPixelError), atBest = squares(q->bestFitPixelError);
    EXPECT_LE(atBest, atMarker) << simhost::DescribePickQuality(*q);
}

TEST_F(Pictures, PairsThatMakeNothingLeaveNoMeasure) {
    const Point3 apex = simhost::Scene::DefaultApex();
    ASSERT_TRUE(host.PressControl(PickButton));
    // The same view twice: the plug-in refuses the pair and the mode runs on.
    ASSERT_TRUE(host.ClickViewport(1, PixelOf(1, apex)));
    ASSERT_TRUE(host.ClickViewport(1, PixelOf(1, apex)));
    EXPECT_EQ(nullptr, host.LastPick());
    ASSERT_NE(nullptr, host.FirstPickOfRunningMode());
    EXPECT_EQ(1, host.FirstPickOfRunningMode()->viewport);
    // A click in an orthographic view is no first pick.
    host.RightClickViewport(1);
    EXPECT_EQ(nullptr, host.FirstPickOfRunningMode()) << "a right click ends the mode";
    ASSERT_TRUE(host.PressControl(PickButton));
    ASSERT_TRUE(host.ClickViewport(0, {200, 150}));
    EXPECT_EQ(nullptr, host.FirstPickOfRunningMode());
    ASSERT_TRUE(host.ClickViewport(2, PixelOf(2, apex)));
    ASSERT_NE(nullptr, host.FirstPickOfRunningMode());
    EXPECT_EQ(2, host.FirstPickOfRunningMode()->viewport);
}

}  // namespace
