// What the views show of the nodes, worked out once and kept until the scene changes.

#include "picture_fixture.h"

namespace {

// What the views show of the nodes is worked out once for all of them and
// kept until the scene changes: after a click and a drawing that saw
// Sphere01 where it was, every kind of change is seen by the next click and
// the next drawing. Sphere01 (radius 15 at (45, 35, 15)) is found by a point
// of its equator, which the top view draws as a circle; the point before is
// on neither of the lines through its centre that its other circles make.
TEST_F(Pictures, ClicksAndDrawingsSeeEveryChangeOfTheScene) {
    using Change = void (*)(simhost::Host&, SimNode&);
    struct Case {
        const char* change;
        Change apply;
        Point3 rimAfter;  // a point of its equator after the change
    };
    const Case cases[] = {
        {"moved", [](simhost::Host&, SimNode& s) { s.Transform().Set(0, TranslationMatrix({-60, -50, 15})); },
         {-45, -50, 15}},
        {"its parent moved",
         [](simhost::Host& h, SimNode& s) {
             SimNode* box = h.GetScene().Find("Box01");
             Matrix3 local;
             ASSERT_TRUE(simhost::LocalUnder(box->TransformAt(0), s.TransformAt(0), local));
             s.SetParent(box);
             s.Transform().Set(0, local);
             EXPECT_NE(nullptr, simhost::NodeAtPixel(h, 0, {0, 0}, 1e6f)) << "a click with the parent set";
             box->Transform().Set(0, box->Transform().Get(0) * TranslationMatrix({0, -80, 0}));
         },
         {60, -45, 15}},
        {"its radius grown", [](simhost::Host&, SimNode& s) { s.Object()->Params().Put(0, 0, 40); }, {85, 35, 15}},
        {"the time moved to its next key",
         [](simhost::Host& h, SimNode& s) {
             s.Transform().Set(50, TranslationMatrix({-80, 0, 15}));
             EXPECT_NE(nullptr, simhost::NodeAtPixel(h, 0, {0, 0}, 1e6f)) << "a click with the key set";
             h.SetTime(50);
         },
         {-65, 0, 15}},
    };
    const auto clickAt = [&](const Point3& world) {
        const ScreenPoint pixel = PixelOf(0, world);
        return simhost::NodeAtPixel(host, 0, {LONG(pixel.x), LONG(pixel.y)}, 3.0f);
    };
    const auto nameShown = [&](const SimNode* node) {
        const std::vector<simhost::ShownName> names = simhost::ShownNames(host, 0);
        return std::any_of(names.begin(), names.end(), [&](const simhost::ShownName& n) { return n.node == node; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        host.UseDefaultScene();
        host.SetTime(0);
        SimNode* sphere = host.GetScene().Find("Sphere01");
        ASSERT_NE(nullptr, sphere);
        const Point3 rimBefore{45 + 10.6066f, 35 + 10.6066f, 15};
        ASSERT_EQ(sphere, clickAt(rimBefore));
        ASSERT_TRUE(nameShown(sphere));
        c.apply(host, *sphere);
        EXPECT_EQ(sphere, clickAt(c.rimAfter)) << "found where it now is";
        EXPECT_NE(sphere, clickAt(rimBefore)) << "not where it was";
        const std::vector<simhost::ShownName> names = simhost::ShownNames(host, 0);
        const auto shown = std::find_if(names.begin(), names.end(),
                                        [&](const simhost::ShownName& n) { return n.node == sphere; });
        ASSERT_NE(names.end(), shown);
        EXPECT_LE(DistanceToBox(PixelOf(0, sphere->TransformAt(host.GetScene().Time()).Row(3)), shown->box), 8.0f)
            << "its name drawn beside where it now is";
    }

    // A node deleted is drawn and found no more; put back by undo, it is again.
    host.UseDefaultScene();
    host.SetTime(0);
    SimNode* sphere = host.GetScene().Find("Sphere01");
    ASSERT_EQ(sphere, clickAt({60, 35, 15}));
    host.BeginStep();
    host.DeleteNode(sphere);
    host.EndStep();
    EXPECT_EQ(nullptr, clickAt({60, 35, 15}));
    EXPECT_FALSE(nameShown(sphere));
    ASSERT_NE(nullptr, host.Undo());
    EXPECT_EQ(sphere, clickAt({60, 35, 15}));
    EXPECT_TRUE(nameShown(sphere));
}

}  // namespace
