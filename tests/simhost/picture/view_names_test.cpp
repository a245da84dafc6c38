// The names the views show beside their nodes.

#include "picture_fixture.h"

namespace {

// A crowd of small boxes 5 units apart round the default scene: far more
// names than the views have room for.
TEST_F(Pictures, CrowdedViewsShowNamesBesideTheirNodesNoneOverAnother) {
    std::vector<SimNode*> crowd;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 40; ++column) {
            char name[16];
            std::snprintf(name, sizeof name, "Crowd%02d%02d", row, column);
            crowd.push_back(AddNode(host, GeometrySuperClass, BoxClassKey, name,
                                    {column * 5.0f - 100, row * 5.0f - 100, 0}, {4, 4, 4}));
        }
    const std::vector<SimNode*> selected = {crowd[8 * 40 + 8], crowd[20 * 40 + 21], crowd[31 * 40 + 30],
                                            host.GetScene().Find("Box01")};
    host.Select(selected);
    const Image image = Save("picture_crowd.png", "a crowd of 1600 boxes");

    for (int view = 0; view < 4; ++view) {
        const simhost::SimViewport& viewport = host.ViewportAt(view);
        SCOPED_TRACE(viewport.Label());
        const std::vector<simhost::ShownName> names = simhost::ShownNames(host, view);
        EXPECT_GT(names.size(), 10u);
        EXPECT_LT(names.size(), crowd.size() / 4) << "names that find no room are left out";
        const RECT window{0, 0, viewport.Window().Width(), viewport.Window().Height()};
        winkit::unique_hdc dc(CreateCompatibleDC(nullptr));
        const RECT caption = simhost::ViewportLabelBox(dc.get(), host, view);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const simhost::ShownName& name = names[i];
            SCOPED_TRACE(name.node->Name());
            RECT overlap;
            EXPECT_TRUE(IntersectRect(&overlap, &name.box, &window) && EqualRect(&overlap, &name.box))
                << "inside the view";
            EXPECT_FALSE(IntersectRect(&overlap, &name.box, &caption)) << "over the view's label";
            for (std::size_t j = i + 1; j < names.size(); ++j)
                EXPECT_FALSE(IntersectRect(&overlap, &name.box, &names[j].box))
                    << "over " << names[j].node->Name();
            EXPECT_LE(DistanceToBox(PixelOf(view, name.node->TransformAt(0).Row(3)), name.box), 8.0f)
                << "beside its node";
        }
        for (const SimNode* node : selected) {
            ScreenPoint pixel{};
            float depth = 0;
            if (!viewport.Project(node->TransformAt(0).Row(3), 0, pixel, depth) || depth < 1) continue;
            SCOPED_TRACE(node->Name());
            const auto found = std::find_if(names.begin(), names.end(),
                                            [&](const simhost::ShownName& n) { return n.node == node; });
            ASSERT_NE(names.end(), found) << "a selected node's name always shows";
            // Its letters are drawn in white, clear of the outline beside them.
            const POINT at = ViewOrigin(view);
            const RECT& b = found->box;
            EXPECT_GT(CountColour(image, {at.x + b.left + 2, at.y + b.top + 1, at.x + b.right - 2, at.y + b.bottom - 1},
                                  simhost::SelectedColour),
                      10);
            // On a cell of its own: no line of the crowd runs through its letters.
            EXPECT_EQ(0, CountOutside(image, {at.x + b.left, at.y + b.top, at.x + b.right, at.y + b.bottom},
                                      simhost::NameCellColour, simhost::SelectedColour));
        }
    }
}

// A field of overlapping spheres across the top view, a few small ones and a
// camera among them and one of them selected, as a view zoomed into a large
// scene shows it. Auto names the selection and the camera, not the small
// ones, and leaves nearly all the wires in sight; All names every node,
// hiding many of them; None names none.
TEST_F(Pictures, NamesAsTheViewAsksLeaveItsWiresInSight) {
    host.ClearScene();
    std::vector<SimNode*> field;
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 12; ++column) {
            char name[16];
            std::snprintf(name, sizeof name, "Ball%02d%02d", row, column);
            field.push_back(AddNode(host, GeometrySuperClass, SphereClassKey, name,
                                    {column * 15.0f - 82.5f, row * 15.0f - 60, 0}, {12}));
        }
    // Spheres drawn narrower than their names are tall, among the others near the middle.
    std::vector<SimNode*> dots;
    for (int column = 2; column < 10; ++column)
        dots.push_back(AddNode(host, GeometrySuperClass, SphereClassKey, "Dot" + std::to_string(column),
                               {column * 15.0f - 75, 7.5f, 0}, {2}));
    // A camera drawn far narrower than its name: its name shows all the same.
    SimNode* lens = AddNode(host, CameraSuperClass, simhost::CameraClassKey, "Lens", {-30, 68, 0}, {0.8f});
    lens->Transform().Set(0, ScaleMatrix({0.1f, 0.1f, 0.1f}) * TranslationMatrix({-30, 68, 0}));
    SimNode* chosen = field[4 * 12 + 5];
    host.Select({chosen});
    simhost::SimViewport& top = host.ViewportAt(0);

    // The wires' pixels as the view draws them with no names.
    top.SetNamesShown(simhost::NameLabels::None);
    const Image bare = DrawnView(host, 0);
    std::vector<POINT> wires;
    for (int y = 0; y < bare.height; ++y)
        for (int x = 0; x < bare.width; ++x)
            if (bare.At(x, y) == simhost::SphereColour) wires.push_back({x, y});
    ASSERT_GT(wires.size(), 5000u);

    struct Case {
        simhost::NameLabels shown;
        const char* what;
        bool every;                 // every node's name shows
        double leastSeen, mostSeen;  // the share of the wires' pixels left in sight
    };
    const Case cases[] = {
        {simhost::NameLabels::Auto, "auto", false, 0.85, 1.0},
        {simhost::NameLabels::All, "all", true, 0.0, 0.7},
        {simhost::NameLabels::None, "none", false, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        top.SetNamesShown(c.shown);
        const std::vector<simhost::ShownName> names = simhost::ShownNames(host, 0);
        const auto named = [&](const SimNode* node) {
            return std::any_of(names.begin(), names.end(), [&](const simhost::ShownName& n) { return n.node == node; });
        };
        const Image image = DrawnView(host, 0);
        std::size_t seen = 0;
        for (const POINT& p : wires) seen += image.At(p.x, p.y) == simhost::SphereColour;
        const double share = double(seen) / double(wires.size());
        EXPECT_GE(share, c.leastSeen) << names.size() << " names";
        EXPECT_LE(share, c.mostSeen) << names.size() << " names";
        if (c.every) {
            EXPECT_EQ(field.size() + dots.size() + 1, names.size()) << "a name for each node";
        }
        for (const SimNode* dot : dots)
            EXPECT_EQ(c.shown == simhost::NameLabels::All, named(dot)) << dot->Name();
        for (const SimNode* node : {chosen, lens})
            EXPECT_EQ(c.shown != simhost::NameLabels::None, named(node)) << node->Name();
        if (c.shown == simhost::NameLabels::None) {
            EXPECT_TRUE(names.empty());
            // The caption's cell is the only one.
            winkit::unique_hdc dc(CreateCompatibleDC(nullptr));
            const RECT caption = simhost::ViewportLabelBox(dc.get(), host, 0);
            EXPECT_EQ(CountColour(image, {0, 0, image.width, image.height}, simhost::NameCellColour),
                      CountColour(image, caption, simhost::NameCellColour));
        }
    }
}

// A selected node's name always shows, but never over the view's caption:
// with no free place beside it, it takes the first place clear of the
// caption, over another name if it must. Here the place above right of S
// runs into the Top view's caption, the one below right is taken by the name
// of B (nearer the eye, so placed first), and the view ends to the left.
TEST_F(Pictures, ASelectedNameWithNoRoomStaysOffTheCaption) {
    winkit::unique_hdc dc(CreateCompatibleDC(nullptr));
    const RECT caption = simhost::ViewportLabelBox(dc.get(), host, 0);
    const auto groundAt = [&](LONG x, LONG y, float height) {
        Point3 origin, direction;
        host.ViewportAt(0).PixelRay(float(x), float(y), 0, origin, direction);
        const float t = (height - origin.z) / direction.z;
        return origin + direction * t;
    };
    const LONG x = caption.left + 2, y = caption.bottom + 8;
    SimNode* s = AddNode(host, GeometrySuperClass, BoxClassKey, "S", groundAt(x, y, 0), {1, 1, 1});
    SimNode* b = AddNode(host, GeometrySuperClass, BoxClassKey, "BlockerB", groundAt(x, y + 18, 50), {1, 1, 1});
    host.Select({s, b});
    const std::vector<simhost::ShownName> names = simhost::ShownNames(host, 0);
    const auto shown = std::find_if(names.begin(), names.end(), [&](const simhost::ShownName& n) { return n.node == s; });
    ASSERT_NE(names.end(), shown) << "a selected node's name always shows";
    RECT overlap;
    EXPECT_FALSE(IntersectRect(&overlap, &shown->box, &caption)) << "over the view's caption";
    EXPECT_LE(DistanceToBox(PixelOf(0, s->TransformAt(0).Row(3)), shown->box), 8.0f) << "beside its node";
}

}  // namespace
