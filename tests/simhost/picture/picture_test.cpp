// Saved pictures read back through the imaging component's PNG decoder, and
// the clicks of a pick as the host records and measures them, with the
// plug-in's two-view pick on the default scene.

#include <gtest/gtest.h>
#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"
#include "host.h"
#include "owners.h"
#include "png_file.h"
#include "render.h"

using Microsoft::WRL::ComPtr;
using simhost::SimNode;

namespace {

constexpr int PickButton = 1204;
constexpr int ViewWidth = 400, ViewHeight = 300;

struct Image {
    int width = 0, height = 0;
    std::vector<BYTE> bgr;  // 3 bytes a pixel, rows packed
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
        const BYTE* p = &bgr[(std::size_t(y) * width + x) * 3];
        return RGB(p[2], p[1], p[0]);
    }
};

// The PNG as the imaging component decodes it, in 24-bit BGR.
bool ReadPng(const std::string& path, Image& image) {
    const std::wstring wide(path.begin(), path.end());
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> converted;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return false;
    if (FAILED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &decoder)))
        return false;
    GUID container{};
    if (FAILED(decoder->GetContainerFormat(&container)) || !IsEqualGUID(container, GUID_ContainerFormatPng))
        return false;
    if (FAILED(decoder->GetFrame(0, &frame))) return false;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, frame.Get(), &converted))) return false;
    UINT w = 0, h = 0;
    converted->GetSize(&w, &h);
    image.width = int(w);
    image.height = int(h);
    image.bgr.assign(std::size_t(w) * h * 3, 0);
    return SUCCEEDED(converted->CopyPixels(nullptr, w * 3, UINT(image.bgr.size()), image.bgr.data()));
}

long FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return long(data.nFileSizeLow);
}

// Where a viewport's top left lies in a saved picture.
POINT ViewOrigin(int index) {
    return {(index % 2) * ViewWidth, simhost::PictureTitleHeight + (index / 2) * ViewHeight};
}

bool ColourWithin(const Image& image, int x, int y, int reach, COLORREF colour) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.At(x + dx, y + dy) == colour) return true;
    return false;
}

// The square of pixels within `reach` of a view's pixel, in the picture.
RECT Around(POINT view, ScreenPoint pixel, int reach) {
    return {view.x + pixel.x - reach, view.y + pixel.y - reach, view.x + pixel.x + reach + 1,
            view.y + pixel.y + reach + 1};
}

int CountColour(const Image& image, RECT area, COLORREF colour) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += image.At(x, y) == colour;
    return count;
}

// The pixels of area whose colour lies outside the span from one colour to
// another, channel by channel (letters smoothed onto their backing stay within it).
int CountOutside(const Image& image, RECT area, COLORREF from, COLORREF to) {
    auto within = [](int c, int a, int b) { return c >= std::min(a, b) - 2 && c <= std::max(a, b) + 2; };
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = image.At(x, y);
            count += !(within(GetRValue(c), GetRValue(from), GetRValue(to)) &&
                       within(GetGValue(c), GetGValue(from), GetGValue(to)) &&
                       within(GetBValue(c), GetBValue(from), GetBValue(to)));
        }
    return count;
}

// One viewport as the window draws it, read back.
Image DrawnView(simhost::Host& host, int index) {
    const simhost::SimViewWindow& window = host.ViewportAt(index).Window();
    support::Canvas canvas(window.Width(), window.Height());
    Image image;
    if (!canvas.bits) return image;
    simhost::DrawViewport(canvas.dc(), host, index, {0, 0});
    GdiFlush();
    image.width = canvas.width;
    image.height = canvas.height;
    for (int i = 0; i < image.width * image.height; ++i) {
        const std::uint32_t p = canvas.bits[i];
        image.bgr.insert(image.bgr.end(), {BYTE(p & 0xFF), BYTE((p >> 8) & 0xFF), BYTE((p >> 16) & 0xFF)});
    }
    return image;
}

// A click's mark at a view's pixel: the arms of its cross and a pixel of its
// ring in each quarter, all in its colour. A line through the pixel, as a
// line of sight drawn in another view, covers at most two of each.
bool MarkedAt(const Image& view, double x, double y, COLORREF colour) {
    const int cx = int(std::lround(x)), cy = int(std::lround(y));
    for (const POINT arm : {POINT{8, 0}, POINT{-8, 0}, POINT{0, 8}, POINT{0, -8}})
        if (view.At(cx + arm.x, cy + arm.y) != colour) return false;
    for (const POINT quarter : {POINT{1, 1}, POINT{1, -1}, POINT{-1, 1}, POINT{-1, -1}}) {
        bool ring = false;
        for (int a = 3; a <= 4; ++a)
            for (int b = 3; b <= 4; ++b) ring = ring || view.At(cx + quarter.x * a, cy + quarter.y * b) == colour;
        if (!ring) return false;
    }
    return true;
}

// How far apart two colours stand in lightness: the ratio of their relative
// luminances (sRGB), each plus 0.05, from 1 (alike) to 21 (black on white).
double Luminance(COLORREF c) {
    const auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) + 0.0722 * linear(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        host.LoadPlugins("plugins");
        host.UseDefaultScene();
        ASSERT_TRUE(host.OpenUtility("Oculaport"));
        ASSERT_TRUE(host.ViewportAt(1).LookThrough(host.GetScene().Find("Camera01")));
        ASSERT_TRUE(host.ViewportAt(2).LookThrough(host.GetScene().Find("Camera02")));
    }
    void TearDown() override { CoUninitialize(); }

    ScreenPoint PixelOf(int view, const Point3& world) {
        ScreenPoint pixel{};
        float depth = 0;
        EXPECT_TRUE(host.ViewportAt(view).Project(world, host.GetScene().Time(), pixel, depth));
        return pixel;
    }
    // The plug-in's pick: a click in each camera view.
    void Pick(const Point3& inFirst, const Point3& inSecond) {
        ASSERT_TRUE(host.PressControl(PickButton));
        ASSERT_TRUE(host.ClickViewport(1, PixelOf(1, inFirst)));
        ASSERT_TRUE(host.ClickViewport(2, PixelOf(2, inSecond)));
    }
    // Samples a line of sight from its eye to `end` where the top view shows
    // it; true when nine in ten of them carry its colour, give or take a pixel.
    void ExpectLineInTopView(const Image& image, const simhost::Line3d& line, const simhost::V3d& end,
                             COLORREF colour) {
        const POINT top = ViewOrigin(0);
        int inView = 0, found = 0;
        std::string missing;
        for (int step = 1; step <= 40; ++step) {
            const simhost::V3d p = line.origin + (end - line.origin) * (step / 40.0);
            float x, y, depth;
            if (!host.ViewportAt(0).Project(Point3(float(p.x), float(p.y), float(p.z)), 0, x, y, depth)) continue;
            ++inView;
            const int px = top.x + int(x + 0.5f), py = top.y + int(y + 0.5f);
            if (ColourWithin(image, px, py, 1, colour)) ++found;
            else missing += " (" + std::to_string(px) + ", " + std::to_string(py) + ")";
        }
        EXPECT_GT(inView, 10);
        EXPECT_GE(found * 10, inView * 9) << "not drawn at" << missing;
    }
    Image Save(const std::string& name, const std::string& title) {
        std::remove(name.c_str());
        std::string error;
        EXPECT_TRUE(simhost::SavePicture(host, name, title, error)) << error;
        Image image;
        EXPECT_TRUE(ReadPng(name, image)) << name << " does not read back as a PNG";
        return image;
    }

    simhost::Host host;
};

TEST_F(Pictures, DefaultSceneIsASmallPngWithItsTitleAcrossTheTop) {
    const Image image = Save("picture_default.png", "picture_test:1: the default scene");
    const long size = FileSize("picture_default.png");
    std::printf("default scene picture: %d x %d, %ld bytes\n", image.width, image.height, size);
    EXPECT_LT(size, 100 * 1024) << "bytes on disk";
    EXPECT_EQ(2 * ViewWidth + 220, image.width);
    EXPECT_EQ(simhost::PictureTitleHeight + 2 * ViewHeight, image.height);

    // The title is white text on the strip, starting at its left.
    auto titleColumns = [](const Image& picture, int& left, int& right) {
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
    const ScreenPoint box = PixelOf(0, host.GetScene().Find("Box01")->TransformAt(0).Row(3));
    // Box01 is 40 wide and 20 long, 2 px a unit in the top view: its outline lies within 45 px.
    const int white = CountColour(image, Around(top, box, 45), simhost::SelectedColour);
    EXPECT_GT(white, 100) << "Box01's outline in the top view";
}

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
        const simhost::V3d nearest = i == 0 ? pick->quality.approach.onFirst : pick->quality.approach.onSecond;
        ExpectLineInTopView(image, line, nearest, colours[i]);
    }

    // The clicked pixels carry their marks in their own views, the marker its colour.
    const POINT first = ViewOrigin(1), second = ViewOrigin(2);
    EXPECT_EQ(simhost::FirstRayColour, image.At(first.x + firstClick.x + 8, first.y + firstClick.y));
    EXPECT_EQ(simhost::FirstRayColour, image.At(first.x + firstClick.x, first.y + firstClick.y - 8));
    EXPECT_EQ(simhost::SecondRayColour, image.At(second.x + secondClick.x - 8, second.y + secondClick.y));
    const ScreenPoint marker = PixelOf(0, pick->marker->TransformAt(0).Row(3));
    EXPECT_GT(CountColour(image, Around(top, marker, 8), simhost::PickMarkerColour), 5) << "the marker in the top view";
}

TEST_F(Pictures, FirstClickOfARunningPickShowsUntilTheModeEnds) {
    const Point3 apex = simhost::Scene::DefaultApex();
    const ScreenPoint click = PixelOf(1, apex);
    ASSERT_TRUE(host.PressControl(PickButton));
    ASSERT_TRUE(host.ClickViewport(1, click));
    const Image waiting = Save("picture_first_click.png", "click Camera01 at the apex");
    const POINT first = ViewOrigin(1);
    EXPECT_EQ(simhost::FirstRayColour, waiting.At(first.x + click.x + 8, first.y + click.y));
    const simhost::Line3d line = simhost::LineOfSight(host.FirstPickOfRunningMode()->sight);
    ExpectLineInTopView(waiting, line, {apex.x, apex.y, apex.z}, simhost::FirstRayColour);

    host.RightClickViewport(1);
    const Image ended = Save("picture_pick_ended.png", "rightclick Camera01");
    EXPECT_EQ(0, CountColour(ended, {0, 0, ended.width, ended.height}, simhost::FirstRayColour))
        << "no mark and no line once the mode has ended";
}

// Nodes of a scene as the host makes them, placed at `at`.
SimNode* AddNode(simhost::Host& host, SuperClassCode superClass, ClassKey key, const std::string& name,
                 const Point3& at, std::initializer_list<float> params) {
    simhost::SimObject* object = host.GetScene().MakeObject(superClass, key);
    int index = 0;
    for (float value : params) object->Params().Put(index++, 0, value);
    SimNode* node = host.GetScene().MakeNode(object, name);
    node->Transform().Set(0, TranslationMatrix(at));
    return node;
}

// The distance from a pixel to the nearest pixel of a box.
float DistanceToBox(ScreenPoint p, const RECT& box) {
    const float dx = float(std::max({box.left - p.x, 0L, p.x - (box.right - 1)}));
    const float dy = float(std::max({box.top - p.y, 0L, p.y - (box.bottom - 1)}));
    return std::hypot(dx, dy);
}

// A pick's marks belong to the view they were clicked in: a change of what
// that view shows takes them away, there and everywhere, and only the view
// as it was brings them back. The apex is clicked in the view of each case
// and, for the pair, then in the Camera02 view, which no case changes.
TEST_F(Pictures, APicksMarksGoWhenTheirViewChanges) {
    using Change = void (*)(simhost::Host&, simhost::SimViewport&);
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
    for (const bool pair : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pair ? "the pair that made a node: " : "the first click: ") + c.change);
            host.UseDefaultScene();
            simhost::SimViewport& changed = host.ViewportAt(c.view);
            changed.ShowStandard(simhost::ViewKind::Perspective);
            changed.SetOrthoWidth(simhost::SimViewport::DefaultOrthoWidth);
            changed.Window().Resize(ViewWidth, ViewHeight);
            ASSERT_TRUE(host.ViewportAt(1).LookThrough(host.GetScene().Find("Camera01")));
            ASSERT_TRUE(host.ViewportAt(2).LookThrough(host.GetScene().Find("Camera02")));
            ASSERT_TRUE(host.PressControl(PickButton));
            ASSERT_TRUE(host.ClickViewport(c.view, PixelOf(c.view, apex)));
            ASSERT_NE(nullptr, host.FirstPickOfRunningMode());
            const simhost::Sight first = host.FirstPickOfRunningMode()->sight;
            if (pair) {
                ASSERT_TRUE(host.ClickViewport(2, PixelOf(2, apex)));
                ASSERT_NE(nullptr, host.LastPick());
            }
            const simhost::Sight second = pair ? host.LastPick()->clicks[1].sight : simhost::Sight{};
            c.apply(host, changed);
            for (int view = 0; view < 4; ++view) {
                SCOPED_TRACE("viewport " + std::to_string(view));
                const Image image = DrawnView(host, view);
                EXPECT_EQ(view == c.view && c.stays, MarkedAt(image, first.x, first.y, simhost::FirstRayColour))
                    << "the first click's mark";
                if (pair) {
                    EXPECT_EQ(view == 2, MarkedAt(image, second.x, second.y, simhost::SecondRayColour))
                        << "the second click's mark";
                }
            }
            host.RightClickViewport(0);
        }
}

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
    const Case cases[] = {{"out.png", true},   {"OUT.PNG", true},  {"out.jpg", false},
                          {"out.png.txt", false}, {"png", false}, {".png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.png, simhost::HasPngExtension(c.name));
        if (c.png) continue;
        std::remove(c.name);
        std::string error;
        EXPECT_FALSE(simhost::SavePicture(host, c.name, "title", error));
        EXPECT_NE(std::string::npos, error.find(".png")) << error;
        EXPECT_EQ(-1, FileSize(c.name)) << "nothing written";
    }
    std::string error;
    EXPECT_FALSE(simhost::SavePicture(host, "no_such_folder/out.png", "title", error));
    EXPECT_EQ("no_such_folder/out.png: cannot write the picture", error);
}

TEST_F(Pictures, TwoViewsOfOneCameraAreToldApart) {
    ASSERT_TRUE(host.ViewportAt(2).LookThrough(host.GetScene().Find("Camera01")));
    host.ViewportAt(3).ShowStandard(simhost::ViewKind::Top);
    const char* const wanted[] = {"Top", "Camera01", "Camera01 (2)", "Top (2)"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(wanted[i], simhost::ViewportCaption(host, i)) << "viewport " << i;
}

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
