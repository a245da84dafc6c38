// The marks of a pick in the views: its rays, clicks and marker, and when they go.

#include "picture_fixture.h"

namespace {

// Both clicks aim at the same point, through viewports 1 and 2, so the two lines of sight come
// together near the apex. The test then looks for what the pick left in one saved picture: the
// lines and the marker in the top view, and each click's mark in the view that was clicked.
TEST_F(Pictures, LastPickShowsItsRaysClicksAndMarker) {
    const Point3 apex = simhost::Scene::DefaultApex();
    const ScreenPoint firstClick = PixelOf(1, apex), secondClick = PixelOf(2, apex);
    Pick(apex, apex);
    const simhost::Host::MadePick* pick = host.LastPick();
    ASSERT_NE(nullptr, pick);
    const Image image = Save("picture_pick.png", "click Camera02 at the apex");
    EXPECT_LT(FileSize("picture_pick.png"), 100 * 1024);

    // Each line of sight shows in the top view, from near its eye to the point.
    const POINT top = ViewOrigin(0);
    const COLORREF colours[2] = {simhost::FirstRayColour, simhost::SecondRayColour};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("line of sight " + std::to_string(i + 1));
        const simhost::Line3d& line = pick->quality.lines[i];
        // The two lines need not meet exactly, so each is followed to its own closest point to the
        // other and not to a shared one.
        const simhost::V3d nearest = i == 0 ? pick->quality.approach.onFirst : pick->quality.approach.onSecond;
        ExpectLineInTopView(image, line, nearest, colours[i]);
    }

    // The clicked pixels carry their marks in their own views, the marker its colour.
    const POINT first = ViewOrigin(1), second = ViewOrigin(2);
    // A pixel of the picture is the view's origin plus the pixel within the view. The marks are
    // sampled 8 px from the click, and since y grows downwards, minus 8 is above it.
    EXPECT_EQ(simhost::FirstRayColour, image.At(first.x + firstClick.x + 8, first.y + firstClick.y));
    EXPECT_EQ(simhost::FirstRayColour, image.At(first.x + firstClick.x, first.y + firstClick.y - 8));
    EXPECT_EQ(simhost::SecondRayColour, image.At(second.x + secondClick.x - 8, second.y + secondClick.y));
    const ScreenPoint marker = PixelOf(0, pick->marker->TransformAt(0).Row(3));
    EXPECT_GT(CountColour(image, Around(top, marker, 8), simhost::PickMarkerColour), 5) << "the marker in the top view";
}

// Makes only the first of the two clicks, so the pick is still running when the first picture is
// saved.
TEST_F(Pictures, FirstClickOfARunningPickShowsUntilTheModeEnds) {
    const Point3 apex = simhost::Scene::DefaultApex();
    const ScreenPoint click = PixelOf(1, apex);
    ASSERT_TRUE(host.PressControl(PickButton));
    ASSERT_TRUE(host.ClickViewport(1, click));
    const Image waiting = Save("picture_first_click.png", "click Camera01 at the apex");
    const POINT first = ViewOrigin(1);
    EXPECT_EQ(simhost::FirstRayColour, waiting.At(first.x + click.x + 8, first.y + click.y));
    // The sight must be read before the right click below, while the mode still runs. With no
    // second line there is no closest approach to end at, so the line is followed to the apex the
    // click was aimed at.
    const simhost::Line3d line = simhost::LineOfSight(host.FirstPickOfRunningMode()->sight);
    ExpectLineInTopView(waiting, line, {apex.x, apex.y, apex.z}, simhost::FirstRayColour);

    host.RightClickViewport(1);
    const Image ended = Save("picture_pick_ended.png", "rightclick Camera01");
    // Counts over the whole picture, so nothing else in it may use the first ray's colour.
    EXPECT_EQ(0, CountColour(ended, {0, 0, ended.width, ended.height}, simhost::FirstRayColour))
        << "no mark and no line once the mode has ended";
}

// A pick's marks belong to the view they were clicked in: a change of what
// that view shows takes them away, there and everywhere, and only the view
// as it was brings them back. The apex is clicked in the view of each case
// and, for the pair, then in the Camera02 view, which no case changes.
TEST_F(Pictures, APicksMarksGoWhenTheirViewChanges) {
    using Change = void (*)(simhost::Host&, simhost::SimViewport&);
    // One change made after the clicks; stays tells whether the first click's mark is still drawn
    // in its view afterwards.
    struct Case {
        const char* change;
        int view;  // where the first click goes: 3 shows Perspective, 1 looks through Camera01
        Change apply;
        bool stays;
    };
    const Case cases[] = {
        {"nothing", 3, [](simhost::Host&, simhost::SimViewport&) {}, true},
        {"zoomed, its eye moved along its sight", 3,
         [](simhost::Host&, simhost::SimViewport& v) { v.ShiftView({0, 0, 30}); }, false},
        {"panned", 3, [](simhost::Host&, simhost::SimViewport& v) { v.ShiftView({15, 0, 0}); }, false},
        {"its ortho width, which a perspective view does not show", 3,
         [](simhost::Host&, simhost::SimViewport& v) { v.SetOrthoWidth(50); }, true},
        {"its field of view", 3, [](simhost::Host&, simhost::SimViewport& v) { v.SetFov(0.6f); }, false},
        {"Top shown", 3, [](simhost::Host&, simhost::SimViewport& v) { v.ShowStandard(simhost::ViewKind::Top); },
         false},
        {"a grid's view shown", 3,
         [](simhost::Host& h, simhost::SimViewport& v) {
             v.ShowGrid(AddNode(h, HelperSuperClass, GridHelperClassKey, "Plane", {0, 0, 0}, {100, 100}));
         },
         false},
        {"a camera looked through", 3,
         [](simhost::Host& h, simhost::SimViewport& v) { v.LookThrough(h.GetScene().Find("Camera01")); }, false},
        {"its window resized", 3, [](simhost::Host&, simhost::SimViewport& v) { v.Window().Resize(300, 200); },
         false},
        {"its window resized and back", 3,
         [](simhost::Host&, simhost::SimViewport& v) {
             // Ends at the size the click was made at, so the mark must depend on the present size
             // and not on whether a resize took place.
             v.Window().Resize(300, 200);
             v.Window().Resize(ViewWidth, ViewHeight);
         },
         true},
        {"Top shown, then Perspective again", 3,
         [](simhost::Host&, simhost::SimViewport& v) {
             v.ShowStandard(simhost::ViewKind::Top);
             v.ShowStandard(simhost::ViewKind::Perspective);
         },
         true},
        {"another camera looked through", 1,
         [](simhost::Host& h, simhost::SimViewport& v) { v.LookThrough(h.GetScene().Find("Camera02")); }, false},
        {"its camera moved", 1,
         [](simhost::Host& h, simhost::SimViewport&) {
             SimNode* camera = h.GetScene().Find("Camera01");
             // Position is row 3 of the matrix, so a translation multiplied on the right moves the
             // camera 10 along the scene's z, whichever way it faces.
             camera->Transform().Set(0, camera->Transform().Get(0) * TranslationMatrix({0, 0, 10}));
         },
         false},
        {"its camera's field of view", 1,
         [](simhost::Host& h, simhost::SimViewport&) {
             simhost::SimObject* lens = h.GetScene().Find("Camera01")->Object();
             lens->Params().Put(0, 0, lens->Params().Float(0, 0) * 0.8f);
         },
         false},
    };
    const Point3 apex = simhost::Scene::DefaultApex();
    // The 14 cases run twice, first with one click and the mode running, then with both clicks and
    // a node made.
    for (const bool pair : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pair ? "the pair that made a node: " : "the first click: ") + c.change);
            host.UseDefaultScene();
            simhost::SimViewport& changed = host.ViewportAt(c.view);
            // The host serves all rounds, so what an earlier case changed is set back here. For
            // the cases on viewport 1 this shows Perspective only briefly: looking through
            // Camera01 must come after it.
            changed.ShowStandard(simhost::ViewKind::Perspective);
            changed.SetOrthoWidth(simhost::SimViewport::DefaultOrthoWidth);
            changed.Window().Resize(ViewWidth, ViewHeight);
            ASSERT_TRUE(host.ViewportAt(1).LookThrough(host.GetScene().Find("Camera01")));
            ASSERT_TRUE(host.ViewportAt(2).LookThrough(host.GetScene().Find("Camera02")));
            ASSERT_TRUE(host.PressControl(PickButton));
            // The apex's pixel depends on the view, so it is worked out only once the view has
            // been set back.
            ASSERT_TRUE(host.ClickViewport(c.view, PixelOf(c.view, apex)));
            ASSERT_NE(nullptr, host.FirstPickOfRunningMode());
            // A copy, taken before the second click and the change, so the checks below still have
            // the pixel that was clicked.
            const simhost::Sight first = host.FirstPickOfRunningMode()->sight;
            if (pair) {
                ASSERT_TRUE(host.ClickViewport(2, PixelOf(2, apex)));
                ASSERT_NE(nullptr, host.LastPick());
            }
            // The empty sight of a single click is never read, as its check is made only for a
            // pair.
            const simhost::Sight second = pair ? host.LastPick()->clicks[1].sight : simhost::Sight{};
            c.apply(host, changed);
            for (int view = 0; view < 4; ++view) {
                SCOPED_TRACE("viewport " + std::to_string(view));
                const Image image = DrawnView(host, view);
                // The same pixel is tried in all four views. After "panned" no view may show the
                // mark there; after "nothing" viewport 3 must, and the others must not.
                EXPECT_EQ(view == c.view && c.stays, MarkedAt(image, first.x, first.y, simhost::FirstRayColour))
                    << "the first click's mark";
                if (pair) {
                    // No case changes viewport 2, so the second mark stays there even when the
                    // first one has gone.
                    EXPECT_EQ(view == 2, MarkedAt(image, second.x, second.y, simhost::SecondRayColour))
                        << "the second click's mark";
                }
            }
            // Ends the mode, so that the next round's button press does not meet one still
            // running.
            host.RightClickViewport(0);
        }
}

}  // namespace
