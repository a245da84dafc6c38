#include "render.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "batches.h"
#include "dib_canvas.h"
#include "drawn_text.h"
#include "host.h"
#include "label_space.h"
#include "owners.h"
#include "view_marks.h"
#include "view_names.h"
#include "view_shapes.h"
#include "wireframes.h"

namespace simhost {

namespace {

// Where a view's label starts, from its top left.
constexpr int LabelLeft = 6, LabelTop = 4;
// The corner of a view that its tripod takes.
constexpr int TripodCorner = 2 * TripodCentre;

}  // namespace

COLORREF ColourOfKind(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Sphere: return SphereColour;
    case ObjectKind::Box: return BoxColour;
    case ObjectKind::Grid: return GridColour;
    case ObjectKind::Mesh: return MeshColour;
    case ObjectKind::Camera: return CameraColour;
    default: return OtherKindColour;
    }
}

std::string ViewportCaption(Host& host, int index) {
    const std::string label = host.ViewportAt(index).Label();
    int same = 1;
    for (int i = 0; i < index; ++i) same += host.ViewportAt(i).Label() == label;
    return same > 1 ? label + " (" + std::to_string(same) + ")" : label;
}

RECT ViewportLabelBox(HDC dc, Host& host, int index) {
    const std::string caption = ViewportCaption(host, index);
    auto font = winkit::SelectObjectScoped(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    // A little room around the text, so that a click beside it still counts.
    return {0, 0, LabelLeft + extent.cx + 6, LabelTop + extent.cy + 4};
}

SimNode* NodeAtPixel(Host& host, int index, POINT at, float tolerance) {
    const SimViewport& view = host.ViewportAt(index);
    const TimeTick t = host.GetScene().Time();
    const ViewProjection p = view.ProjectionAt(t);
    const float px = float(at.x), py = float(at.y);
    SimNode* found = nullptr;
    float foundDepth = 0, foundDistance = 0;
    std::vector<Edge> edges;
    for (const NodeShape& shape : ShapesOf(host.GetScene())) {
        SimNode* node = shape.node;
        if (view.Camera() == node) continue;
        NodeInView shown;
        if (!InView(p, shape, tolerance, shown)) continue;
        // A node whose pixels all lie farther than the tolerance is not looked at closer.
        if (shown.pixelRadius < 1e8f) {
            float cx, cy;
            p.ViewPixel(shown.centre, cx, cy);
            if (std::hypot(cx - px, cy - py) > shown.pixelRadius + tolerance + 1) continue;
        }
        edges.clear();
        AddEdgesOf(*node->Object(), t, 24, edges);
        for (const Edge& e : edges) {
            ScreenSegment s;
            if (!ToScreen(p, Apply(shown.toView, e.a), Apply(shown.toView, e.b), s)) continue;
            const float dx = s.bx - s.ax, dy = s.by - s.ay, length2 = dx * dx + dy * dy;
            float u = length2 > 0 ? ((px - s.ax) * dx + (py - s.ay) * dy) / length2 : 0;
            u = std::min(1.0f, std::max(0.0f, u));
            const float distance = std::hypot(s.ax + u * dx - px, s.ay + u * dy - py);
            if (distance > tolerance) continue;
            // On screen the inverse of a perspective depth runs evenly along the line.
            const float depth = p.perspective ? 1.0f / ((1 - u) / s.ad + u / s.bd) : s.ad + u * (s.bd - s.ad);
            const bool nearer = !found || depth < foundDepth - 1e-3f ||
                                (std::fabs(depth - foundDepth) <= 1e-3f && distance < foundDistance);
            if (nearer) {
                found = node;
                foundDepth = depth;
                foundDistance = distance;
            }
        }
    }
    return found;
}

namespace {

// Drawn bottom up: the other nodes, the active grid, the node the pick
// made, the selection on top of all.
enum Layer { Plain, ActiveGrid, Marker, Selected, Layers };

// What a view shows of the nodes: their wireframes by layer, and the names
// that may show beside them.
struct ViewContents {
    Batches layers[Layers];
    std::vector<Name> names;
};

void DrawHomeGrid(HDC dc, const ViewProjection& p, POINT origin) {
    // The home grid on z = 0.
    std::vector<Edge> home;
    for (int i = -5; i <= 5; ++i) {
        home.push_back({{i * 20.0f, -100, 0}, {i * 20.0f, 100, 0}});
        home.push_back({{-100, i * 20.0f, 0}, {100, i * 20.0f, 0}});
    }
    DrawWorldEdges(dc, p, home, origin, HomeGridColour, 1);
}

// Every node the view shows, into the batch of its layer and colour, and
// its name when the view's names may take it.
ViewContents GatherNodes(Host& host, int index, const ViewProjection& p, POINT origin) {
    SimViewport& view = host.ViewportAt(index);
    Scene& scene = host.GetScene();
    const TimeTick t = scene.Time();
    const Host::MadePick* pick = host.LastPick();
    const std::unordered_set<const SimNode*> selection(scene.Selection().begin(), scene.Selection().end());
    ViewContents contents;
    std::vector<Edge> edges;
    const SimNode* activeGrid = host.ActiveGrid();
    const NameLabels labels = view.NamesShown();
    for (const NodeShape& shape : ShapesOf(scene)) {
        const SimNode* node = shape.node;
        // The camera the view looks through is not drawn in its own view.
        if (view.Camera() == node) continue;
        NodeInView shown;
        if (!InView(p, shape, 2, shown)) continue;
        const bool selected = !selection.empty() && selection.count(node) != 0;
        const bool marker = pick && pick->marker == node;
        const bool grid = activeGrid == node;
        const Layer layer = selected ? Selected : marker ? Marker : grid ? ActiveGrid : Plain;
        const COLORREF colour = selected ? SelectedColour : marker ? PickMarkerColour : ColourOfKind(shape.kind);
        LineBatch& batch = contents.layers[layer].For(colour, layer == Plain ? 1 : 2);
        float x, y;
        if (layer == Plain && shown.pixelRadius < 1) {
            // Smaller than a pixel: the pixel alone.
            p.ViewPixel(shown.centre, x, y);
            batch.AddDot(origin.x + std::lround(x), origin.y + std::lround(y));
        } else {
            edges.clear();
            AddEdgesOf(*node->Object(), t, shown.pixelRadius >= 12 ? 24 : shown.pixelRadius >= 5 ? 12 : 8, edges);
            AddEdges(batch, p, edges, shown.toView, origin);
        }
        const float depth = -shown.centre.z;
        if (labels == NameLabels::None || (p.perspective && !(depth >= NearDepth))) continue;
        p.ViewPixel(shown.centre, x, y);
        const bool always = labels == NameLabels::All || selected || shape.kind == ObjectKind::Camera;
        if (p.Inside(x, y))
            contents.names.push_back({origin.x + std::lround(x), origin.y + std::lround(y), node, colour, selected,
                                      always, depth, 2 * shown.pixelRadius});
    }
    return contents;
}

// The names placed where they show, the view's label and its tripod keeping
// their corners free of them; told to `shown`, in the view's own pixels, when asked.
std::vector<PlacedName> PlaceViewNames(HDC dc, Host& host, int index, POINT origin, const RECT& area,
                                       std::vector<Name>& names, std::vector<ShownName>* shown) {
    LabelSpace space(area);
    RECT caption = ViewportLabelBox(dc, host, index);
    OffsetRect(&caption, origin.x, origin.y);
    space.Keep(caption);
    space.Keep({area.left, area.bottom - TripodCorner, area.left + TripodCorner, area.bottom});
    const std::vector<PlacedName> placed = PlaceNames(dc, names, space, host.ViewportAt(index).NamesShown(),
                                                      (area.right - area.left) * (area.bottom - area.top));
    if (shown)
        for (const PlacedName& name : placed) {
            RECT box = name.box;
            OffsetRect(&box, -origin.x, -origin.y);
            shown->push_back({name.name->node, box});
        }
    return placed;
}

void DrawBorder(HDC dc, const RECT& area, bool active) {
    winkit::unique_hpen border(CreatePen(PS_SOLID, active ? 3 : 1, active ? ActiveViewportColour : ViewBorderColour));
    auto borderPen = winkit::SelectObjectScoped(dc, border.get());
    auto hollow = winkit::SelectObjectScoped(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
    hollow.reset();
    borderPen.reset();
}

void DrawViewport(HDC dc, Host& host, int index, POINT origin, std::vector<ShownName>* shown) {
    SimViewport& view = host.ViewportAt(index);
    const ViewProjection p = view.ProjectionAt(host.GetScene().Time());
    const int saved = SaveDC(dc);
    RECT area{origin.x, origin.y, origin.x + view.Window().Width(), origin.y + view.Window().Height()};
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);

    winkit::unique_hbrush background(CreateSolidBrush(ViewBackground));
    FillRect(dc, &area, background.get());
    DrawHomeGrid(dc, p, origin);

    ViewContents contents = GatherNodes(host, index, p, origin);
    contents.layers[Plain].Draw(dc);
    contents.layers[ActiveGrid].Draw(dc);

    SetBkMode(dc, TRANSPARENT);
    auto font = winkit::SelectObjectScoped(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTripod(dc, p, origin);
    const std::vector<PlacedName> placed = PlaceViewNames(dc, host, index, origin, area, contents.names, shown);
    // The other names on their backings, then over them what the person
    // works with: the marker, the selection, the pick's lines and its names.
    DrawNames(dc, placed, false);
    contents.layers[Marker].Draw(dc);
    contents.layers[Selected].Draw(dc);
    DrawPicks(dc, host, index, p, origin);
    DrawNames(dc, placed, true);
    DrawText(dc, origin.x + LabelLeft, origin.y + LabelTop, ViewportCaption(host, index), CaptionColour,
             NameCellColour);

    DrawBorder(dc, area, index == host.ActiveViewportIndex());
    font.reset();
    RestoreDC(dc, saved);
}

}  // namespace

void DrawViewport(HDC dc, Host& host, int index, POINT origin) { DrawViewport(dc, host, index, origin, nullptr); }

std::vector<ShownName> ShownNames(Host& host, int index) {
    std::vector<ShownName> shown;
    const SimViewWindow& window = host.ViewportAt(index).Window();
    DibCanvas canvas(std::max(1, window.Width()), std::max(1, window.Height()), 24);
    if (canvas.Ready()) DrawViewport(canvas.dc.get(), host, index, {0, 0}, &shown);
    return shown;
}

}  // namespace simhost
