// Pictures of the views as saved: their colours, the default scene and its
// selection, a grid's view, the names a picture takes, the views' captions.

#include "picture_fixture.h"

namespace {


// Whatever a view draws reads on what it is drawn on: a line a pixel wide
// or a mark on the view at 2.5 to 1 or more, as far as light wires can stand
// from a mid grey and keep their hues; letters on their cells at 4.5; the
// plug-in's black pick cursor on the view as well as letters.
TEST(ViewColours, EachReadsOnWhatItIsDrawnOn) {
    using namespace simhost;
    struct Case {
        const char* what;
        COLORREF colour, on;
        double least;
    };
    constexpr double Line = 2.5, Letters = 4.5;
    const Case cases[] = {
        {"a sphere's wires", SphereColour, ViewBackground, Line},
        {"a box's wires", BoxColour, ViewBackground, Line},
        {"a grid's wires", GridColour, ViewBackground, Line},
        {"a mesh's wires", MeshColour, ViewBackground, Line},
        {"a camera's wires", CameraColour, ViewBackground, Line},
        {"another object's wires", OtherKindColour, ViewBackground, Line},
        {"the selection", SelectedColour, ViewBackground, Line},
        {"the node the pick made", PickMarkerColour, ViewBackground, Line},
        {"the first click's mark and line of sight", FirstRayColour, ViewBackground, Line},
        {"the second click's mark and line of sight", SecondRayColour, ViewBackground, Line},
        {"the active view's border", ActiveViewportColour, ViewBackground, Line},
        {"another view's border", ViewBorderColour, ViewBackground, Line},
        {"the x axis", AxisColours[0], ViewBackground, Line},
        {"the y axis", AxisColours[1], ViewBackground, Line},
        {"the z axis", AxisColours[2], ViewBackground, Line},
        {"the pick cursor", RGB(0, 0, 0), ViewBackground, Letters},
        {"a sphere's name", SphereColour, NameCellColour, Letters},
        {"a box's name", BoxColour, NameCellColour, Letters},
        {"a grid's name", GridColour, NameCellColour, Letters},
        {"a mesh's name", MeshColour, NameCellColour, Letters},
        {"a camera's name", CameraColour, NameCellColour, Letters},
        {"another object's name", OtherKindColour, NameCellColour, Letters},
        {"a selected node's name", SelectedColour, NameCellColour, Letters},
        {"the name of the node the pick made", PickMarkerColour, NameCellColour, Letters},
        {"the view's caption", CaptionColour, NameCellColour, Letters},
    };
    for (const Case& c : cases) EXPECT_GE(Contrast(c.colour, c.on), c.least) << c.what;
    // The home grid shows, yet stays back behind every wire.
    const double grid = Contrast(HomeGridColour, ViewBackground);
    EXPECT_GE(grid, 1.2);
    for (ObjectKind kind : {ObjectKind::Sphere, ObjectKind::Box, ObjectKind::Grid, ObjectKind::Mesh,
                            ObjectKind::Camera, ObjectKind::Other})
        EXPECT_LT(grid, Contrast(ColourOfKind(kind), ViewBackground)) << "kind " << int(kind);
}

TEST_F(Pictures, DefaultSceneIsASmallPngWithItsTitleAcrossTheTop) {
    const Image image = Save("picture_default.png", "picture_test:1: the default scene");
    const long size = FileSize("picture_default.png");
    std::printf("default scene picture: %d x %d, %ld bytes\n", image.width, image.height, size);
    EXPECT_LT(size, 100 * 1024) << "bytes on disk";
    // 1020 pixels: two views of 400 and 220 columns to their right.
    EXPECT_EQ(2 * ViewWidth + 220, image.width);
    EXPECT_EQ(simhost::PictureTitleHeight + 2 * ViewHeight, image.height);

    // The title is white text on the strip, starting at its left.
    auto titleColumns = [](const Image& picture, int& left, int& right) {
        // Starts left beyond the last column and right before the first, so a strip without the
        // title's colour ends with right at -1. The empty title below relies on that.
        left = picture.width;
        right = -1;
        for (int y = 0; y < simhost::PictureTitleHeight; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (picture.At(x, y) == simhost::PictureTitleColour) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
    };
    int left = 0, right = 0;
    titleColumns(image, left, right);
    EXPECT_GE(left, 2);
    EXPECT_LT(left, 14);
    EXPECT_GT(right, left + 100) << "a title of 33 letters";
    int longLeft = 0, longRight = 0;
    titleColumns(Save("picture_long_title.png", "picture_test:2: the default scene, with a title twice as long"),
                 longLeft, longRight);
    // Shows that the drawn text follows the title it is given, not merely that something white is
    // in the strip.
    EXPECT_GT(longRight, right + 100) << "the longer title reaches further";
    int noLeft = 0, noRight = 0;
    titleColumns(Save("picture_no_title.png", ""), noLeft, noRight);
    EXPECT_EQ(-1, noRight) << "no title, no white in the strip";
    // The views' labels are not white, the strip's title is: it lies above them.
    EXPECT_EQ(0, CountColour(image, {0, simhost::PictureTitleHeight, 2 * ViewWidth, image.height},
                             simhost::PictureTitleColour))
        << "nothing is selected, so nothing in the views is white";
}

TEST_F(Pictures, SelectionIsDrawnWhite) {
    host.Select({host.GetScene().Find("Box01")});
    const Image image = Save("picture_selection.png", "select Box01");
    const POINT top = ViewOrigin(0);
    // Row 3 of a transform is its translation, which makes it the node's position in the world.
    const ScreenPoint box = PixelOf(0, host.GetScene().Find("Box01")->TransformAt(0).Row(3));
    // Box01 is 40 wide and 20 long, 2 px a unit in the top view: its outline lies within 45 px.
    const int white = CountColour(image, Around(top, box, 45), simhost::SelectedColour);
    EXPECT_GT(white, 100) << "Box01's outline in the top view";
}


// A grid and a box in the grid's own view: the grid's lines cross the
// selected box's outline, which is drawn over them.
TEST_F(Pictures, GridViewDrawsTheSelectionOverTheGridAndEveryViewItsAxes) {
    const Point3 place{300, 300, 0};
    SimNode* box = AddNode(host, GeometrySuperClass, BoxClassKey, "Crossed", place, {20, 40, 10});
    SimNode* grid = AddNode(host, HelperSuperClass, GridHelperClassKey, "Plane", place, {100, 100});
    host.SetActiveGridNode(grid);
    host.ViewportAt(2).ShowGrid(grid);
    host.Select({box});
    const Image image = Save("picture_grid.png", "the grid view");
    const POINT at = ViewOrigin(2);
    // The grid's line x = 0 meets the box's edge y = 10, 20 px above the view's centre.
    const ScreenPoint crossing = PixelOf(2, place + Point3(0, 10, 0));
    EXPECT_EQ(200, crossing.x);
    EXPECT_EQ(130, crossing.y);
    EXPECT_EQ(simhost::SelectedColour, image.At(at.x + crossing.x, at.y + crossing.y));
    EXPECT_GT(CountColour(image, Around(at, PixelOf(2, place + Point3(25, 0, 0)), 1), simhost::GridColour), 0)
        << "the grid shows where the box is not";

    // The top view's x runs right and y up; the perspective's z up.
    struct AxisCase {
        int view, axis, dx, dy;
    };
    const AxisCase axes[] = {{0, 0, 10, 0}, {0, 1, 0, -10}, {3, 2, 0, -8}};
    for (const AxisCase& c : axes) {
        SCOPED_TRACE("view " + std::to_string(c.view) + " axis " + std::to_string(c.axis));
        const POINT o = ViewOrigin(c.view);
        const int cx = o.x + simhost::TripodCentre, cy = o.y + ViewHeight - simhost::TripodCentre;
        EXPECT_TRUE(ColourWithin(image, cx + c.dx, cy + c.dy, 1, simhost::AxisColours[c.axis]));
    }
}

TEST_F(Pictures, OnlyPngNamesAreWritten) {
    struct Case {
        const char* name;
        bool png;
    };
    // Letter case does not matter, only the end of the name counts, and a bare .png with nothing
    // before it is refused.
    const Case cases[] = {{"out.png", true},   {"OUT.PNG", true},  {"out.jpg", false},
                          {"out.png.txt", false}, {"png", false}, {".png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.png, simhost::HasPngExtension(c.name));
        // Names that pass are not saved here; the rest of the loop is about refusals.
        if (c.png) continue;
        // Clears away any file of that name first, so that the -1 below means this call wrote
        // nothing.
        std::remove(c.name);
        std::string error;
        EXPECT_FALSE(simhost::SavePicture(host, c.name, "title", error));
        EXPECT_NE(std::string::npos, error.find(".png")) << error;
        EXPECT_EQ(-1, FileSize(c.name)) << "nothing written";
    }
    std::string error;
    // The name passes the extension check, so this failure comes from the writing itself, and the
    // error must carry the path.
    EXPECT_FALSE(simhost::SavePicture(host, "no_such_folder/out.png", "title", error));
    EXPECT_EQ("no_such_folder/out.png: cannot write the picture", error);
}

TEST_F(Pictures, TwoViewsOfOneCameraAreToldApart) {
    // Viewports 1 and 2 now share Camera01, and 0 and 3 share Top. The lowest viewport keeps the
    // plain caption and the later one gets the (2).
    ASSERT_TRUE(host.ViewportAt(2).LookThrough(host.GetScene().Find("Camera01")));
    host.ViewportAt(3).ShowStandard(simhost::ViewKind::Top);
    const char* const wanted[] = {"Top", "Camera01", "Camera01 (2)", "Top (2)"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(wanted[i], simhost::ViewportCaption(host, i)) << "viewport " << i;
}

}  // namespace
