#pragma once

// Pictures of the host: its four viewports drawn as wireframes with GDI, the
// open panel page beside them. The same drawing serves the saved PNG (into a
// DIB section, no display needed) and the live window.
//
// A view shows the home grid, every node's wireframe with the names its
// NameLabels setting asks for beside their positions, the selection in white
// over the rest, the world's axes in its corner, and the pick modes' clicks:
// the first click of a running mode as a mark in its view and its line of
// sight in the others; the last pair that made a node as both lines of
// sight, the clicked pixels, and the node it made highlighted. A clicked
// pixel is marked only while its view shows what it showed at the click.

#include <windows.h>

#include <string>
#include <vector>

#include "scene_object.h"

namespace simhost {

class Host;
class SimNode;

// The views' colours, each of them named here alone. A view is a mid grey,
// on which the light lines of the wireframes and the black of a cursor both
// read; names and captions sit on darker cells of their own.
constexpr COLORREF ViewBackground = RGB(125, 125, 125);
constexpr COLORREF NameCellColour = RGB(50, 50, 54);
constexpr COLORREF CaptionColour = RGB(235, 235, 235);
// The home grid keeps back, a little darker than the view.
constexpr COLORREF HomeGridColour = RGB(100, 100, 100);
// The border of an inactive viewport, and of the active one.
constexpr COLORREF ViewBorderColour = RGB(30, 30, 30);
constexpr COLORREF ActiveViewportColour = RGB(255, 255, 0);
constexpr COLORREF SelectedColour = RGB(255, 255, 255);
// The node the last pick made.
constexpr COLORREF PickMarkerColour = RGB(255, 220, 40);
// The first and second click of a pick, and their lines of sight.
constexpr COLORREF FirstRayColour = RGB(130, 0, 0);
constexpr COLORREF SecondRayColour = RGB(0, 255, 200);
// A node's wireframe, and its name, by the kind of its innermost object.
constexpr COLORREF SphereColour = RGB(130, 225, 255);
constexpr COLORREF BoxColour = RGB(255, 195, 110);
constexpr COLORREF GridColour = RGB(150, 245, 150);
constexpr COLORREF MeshColour = RGB(255, 180, 245);
constexpr COLORREF CameraColour = RGB(210, 210, 255);
constexpr COLORREF OtherKindColour = RGB(225, 225, 225);
COLORREF ColourOfKind(ObjectKind kind);
// A saved picture: its title line across the top, then the views.
constexpr int PictureTitleHeight = 22;
constexpr COLORREF PictureTitleColour = RGB(255, 255, 255);
constexpr COLORREF PictureTitleBackground = RGB(28, 28, 32);

// The viewport's label as drawn: its view's label, and when an earlier
// viewport shows the same, " (2)", " (3)" ... after it.
std::string ViewportCaption(Host& host, int index);

// Where the viewport's label shows, in its window's pixels: a right click
// there opens the viewport's menu.
RECT ViewportLabelBox(HDC dc, Host& host, int index);

// The node whose wireframe, as drawn in the viewport, passes within
// `tolerance` pixels of the pixel; the front-most one when several do (the
// least depth where each passes nearest), none when none does. The camera
// the view looks through is not drawn there, so it is never found there.
SimNode* NodeAtPixel(Host& host, int index, POINT at, float tolerance);

// The world's axes x, y and z as each view's corner shows them: lines of
// TripodReach pixels from TripodCentre pixels in from the bottom left.
constexpr COLORREF AxisColours[3] = {RGB(125, 15, 15), RGB(140, 240, 140), RGB(0, 0, 190)};
constexpr int TripodReach = 16, TripodCentre = 23;

// A node's name as a view shows it: the box its text takes, in the view's pixels.
struct ShownName {
    const SimNode* node;
    RECT box;
};

// The names the viewport shows, as DrawViewport places them beside their
// nodes. With NameLabels::Auto the selection's and the cameras' always, and
// another node's when the node is drawn at least as wide as its name is tall,
// the name finds a place over no other name, and the names' cells together
// stay within a tenth of the view (the nearest to the eye first, then the
// nearest the view's middle); with All every node's, each at a free place
// where it finds one; with None none.
std::vector<ShownName> ShownNames(Host& host, int index);

// One viewport with its label and border, its window's size in pixels, its
// top left at `origin`.
void DrawViewport(HDC dc, Host& host, int index, POINT origin);

// The panel page and its controls as they show, its top left at `origin`,
// cut to the size given.
void DrawPanelPage(HDC dc, HWND page, POINT origin, int maxWidth, int maxHeight);

// The title line over the four viewports and the panel, as a PNG file.
// False with the reason in `error` when the file cannot be written.
bool SavePicture(Host& host, const std::string& path, const std::string& title, std::string& error);

}  // namespace simhost
