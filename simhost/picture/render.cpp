#include "render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "child_windows.h"
#include "owners.h"
#include "host.h"
#include "png_file.h"

namespace simhost {

namespace {

constexpr int ViewWidth = 400, ViewHeight = 300, PanelWidth = 220;
// Lines are cut where they come nearer a perspective eye than this.
constexpr float NearDepth = 1.0f;
// Where a view's label starts, from its top left.
constexpr int LabelLeft = 6, LabelTop = 4;

struct Edge {
    Point3 a, b;
};

// A DIB section selected into a memory DC, owned together.
struct DibCanvas {
    DibCanvas(int width, int height, int bitCount) : width(width), height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
        info.bmiHeader.biCompression = BI_RGB;
        stride = ((width * bitCount + 31) / 32) * 4;
        dc.reset(CreateCompatibleDC(nullptr));
        bitmap.reset(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (dc && bitmap) selected = winkit::SelectObjectScoped(dc.get(), bitmap.get());
    }
    bool Ready() const { return dc && bitmap && bits; }

    int width, height, stride;
    void* bits = nullptr;
    winkit::unique_hdc dc;
    winkit::unique_hbitmap bitmap;
    winkit::unique_select_object selected;  // destroyed first: the bitmap leaves the DC before either goes
};

Point3 Narrowed(const V3d& p) { return {float(p.x), float(p.y), float(p.z)}; }

// Unit circles of a few step counts, made once: small spheres take fewer steps.
struct Circle {
    std::vector<float> c, s;
    explicit Circle(int steps) {
        for (int i = 0; i <= steps; ++i) {
            c.push_back(std::cos(6.2831853f * i / steps));
            s.push_back(std::sin(6.2831853f * i / steps));
        }
    }
    int Steps() const { return int(c.size()) - 1; }
};

const Circle& CircleOf(int steps) {
    static const Circle fine(24), middle(12), coarse(8);
    return steps >= 24 ? fine : steps >= 12 ? middle : coarse;
}

void AddCircle(std::vector<Edge>& edges, float r, int axisA, int axisB, const Circle& circle) {
    for (int i = 0; i < circle.Steps(); ++i) {
        Point3 a, b;
        a[axisA] = r * circle.c[i];
        a[axisB] = r * circle.s[i];
        b[axisA] = r * circle.c[i + 1];
        b[axisB] = r * circle.s[i + 1];
        edges.push_back({a, b});
    }
}

float SphereRadius(const SimObject& shown, TimeTick t) { return shown.Params().Has(0) ? shown.Params().Float(0, t) : 10.0f; }

void GridHalves(const SimObject& shown, TimeTick t, float& hx, float& hy) {
    hy = (shown.Params().Has(0) ? shown.Params().Float(0, t) : 100.0f) * 0.5f;
    hx = (shown.Params().Has(1) ? shown.Params().Float(1, t) : 100.0f) * 0.5f;
}

const Point3 CameraCorners[4] = {{-8, -6, -15}, {8, -6, -15}, {8, 6, -15}, {-8, 6, -15}};

// The object's wireframe in object space, added to `edges`; a sphere's
// circles in `circleSteps` steps.
void AddEdgesOf(const SimObject& object, TimeTick t, int circleSteps, std::vector<Edge>& edges) {
    const SimObject& shown = *object.Innermost();
    switch (shown.Kind()) {
    case ObjectKind::Sphere: {
        const float r = SphereRadius(shown, t);
        const Circle& circle = CircleOf(circleSteps);
        AddCircle(edges, r, 0, 1, circle);
        AddCircle(edges, r, 0, 2, circle);
        AddCircle(edges, r, 1, 2, circle);
        break;
    }
    case ObjectKind::Box: {
        // Corners that differ in one coordinate share an edge.
        const std::vector<Point3> points = shown.PointsAt(t);
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j) {
                int same = 0;
                for (int k = 0; k < 3; ++k) same += points[i][k] == points[j][k];
                if (same == 2) edges.push_back({points[i], points[j]});
            }
        break;
    }
    case ObjectKind::Grid: {
        float hx, hy;
        GridHalves(shown, t, hx, hy);
        for (int i = 0; i <= 4; ++i) {
            const float fx = -hx + 2 * hx * i / 4, fy = -hy + 2 * hy * i / 4;
            edges.push_back({{fx, -hy, 0}, {fx, hy, 0}});
            edges.push_back({{-hx, fy, 0}, {hx, fy, 0}});
        }
        break;
    }
    case ObjectKind::Camera:
        for (int i = 0; i < 4; ++i) {
            edges.push_back({{0, 0, 0}, CameraCorners[i]});
            edges.push_back({CameraCorners[i], CameraCorners[(i + 1) % 4]});
        }
        break;
    default: {
        const std::vector<Point3> points = shown.PointsAt(t);
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j) edges.push_back({points[i], points[j]});
        if (points.empty()) {
            edges.push_back({{-5, 0, 0}, {5, 0, 0}});
            edges.push_back({{0, -5, 0}, {0, 5, 0}});
        }
        break;
    }
    }
}

// How far the wireframe reaches from the object's origin, in object space.
float ReachOf(const SimObject& object, TimeTick t) {
    const SimObject& shown = *object.Innermost();
    switch (shown.Kind()) {
    case ObjectKind::Sphere: return std::fabs(SphereRadius(shown, t));
    case ObjectKind::Grid: {
        float hx, hy;
        GridHalves(shown, t, hx, hy);
        return std::hypot(hx, hy);
    }
    case ObjectKind::Camera: return Length(CameraCorners[0]);
    case ObjectKind::Box: {
        // Centred in x and y, from 0 to its height in z.
        const SimParams& p = shown.Params();
        return Length({p.Float(1, t) * 0.5f, p.Float(0, t) * 0.5f, p.Float(2, t)});
    }
    default: {
        // Read in place: the points are not copied for a node that may not show.
        const std::vector<Point3>& points = shown.MeshPoints();
        float reach2 = 0;
        for (const Point3& p : points) reach2 = std::max(reach2, p.x * p.x + p.y * p.y + p.z * p.z);
        return points.empty() ? 5.0f : std::sqrt(reach2);
    }
    }
}

// Rows 0..2 and 3 of a world transform applied to a point, written out: a
// drawing applies one to every point it draws.
Point3 Apply(const Matrix3& m, const Point3& p) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Whether a ball about a view-space centre may show in the window, with
// `margin` pixels round it for the width of lines.
bool MayShow(const ViewProjection& p, const Point3& c, float radius, float margin) {
    const float scale = p.PixelsPerUnit(), hw = p.HalfWidth(), hh = p.HalfHeight();
    if (!p.perspective)
        return std::fabs(c.x) * scale <= hw + radius * scale + margin &&
               std::fabs(c.y) * scale <= hh + radius * scale + margin;
    const float depth = -c.z;
    if (depth + radius < NearDepth) return false;
    // The planes through the eye and the window's edges, moved out by the margin.
    const float ex = hw + margin, ey = hh + margin;
    return scale * std::fabs(c.x) - ex * depth <= radius * std::hypot(scale, ex) &&
           scale * std::fabs(c.y) - ey * depth <= radius * std::hypot(scale, ey);
}

// The ball's radius in pixels; very large when it reaches the eye.
float PixelRadius(const ViewProjection& p, const Point3& c, float radius) {
    if (!p.perspective) return radius * p.PixelsPerUnit();
    const float nearest = -c.z - radius;
    return nearest > NearDepth ? radius * p.PixelsPerUnit() / nearest : 1e9f;
}

// A view-space line as it shows in a view: its ends in pixels and their
// depths. In a perspective view the part nearer the eye than NearDepth is
// cut off, so that a line reaching behind the eye does not come out wrapped.
// False when nothing of it shows.
struct ScreenSegment {
    float ax, ay, ad, bx, by, bd;
};

bool ToScreen(const ViewProjection& p, Point3 a, Point3 b, ScreenSegment& s) {
    s.ad = -a.z;
    s.bd = -b.z;
    if (p.perspective) {
        if (!(s.ad >= NearDepth) && !(s.bd >= NearDepth)) return false;
        if (!(s.ad >= NearDepth) || !(s.bd >= NearDepth)) {
            // Depth is affine along the line: cut it where it reaches NearDepth.
            const Point3 cut = a + (b - a) * ((NearDepth - s.ad) / (s.bd - s.ad));
            (s.ad < NearDepth ? a : b) = cut;
            (s.ad < NearDepth ? s.ad : s.bd) = NearDepth;
        }
    }
    p.ViewPixel(a, s.ax, s.ay);
    p.ViewPixel(b, s.bx, s.by);
    for (float v : {s.ax, s.ay, s.bx, s.by})
        if (!std::isfinite(v) || std::fabs(v) > 1e6f) return false;
    return true;
}

// What the views need of a node that has an object: its world transform,
// how far its wireframe reaches in world units, and its innermost object's
// kind. Worked out once for every view and every click until the scene
// changes (its change clock or its time moves): four views of a large scene
// then read one short list instead of every node four times over, and a
// click that only selects costs no walk through the nodes at all.
struct NodeShape {
    SimNode* node;
    Matrix3 world;
    float radius;
    ObjectKind kind;
};

const std::vector<NodeShape>& ShapesOf(const Scene& scene) {
    struct Kept {
        const Scene* scene = nullptr;
        const void* nodes = nullptr;
        std::size_t count = 0;
        std::uint64_t clock = 0;
        TimeTick time = 0;
        std::vector<NodeShape> shapes;
    };
    // One host thread draws, as it makes every change.
    static Kept kept;
    const TimeTick t = scene.Time();
    const auto& nodes = scene.Nodes();
    if (kept.scene == &scene && kept.nodes == nodes.data() && kept.count == nodes.size() &&
        kept.clock == ChangeClock() && kept.time == t)
        return kept.shapes;
    kept.shapes.clear();
    for (const auto& node : nodes) {
        const SimObject* object = node->Object();
        if (!object) continue;
        const Matrix3 tm = node->TransformAt(t);
        float scale2 = 0;
        for (int i = 0; i < 3; ++i)
            scale2 = std::max(scale2, tm.m[i][0] * tm.m[i][0] + tm.m[i][1] * tm.m[i][1] + tm.m[i][2] * tm.m[i][2]);
        kept.shapes.push_back({node.get(), tm, ReachOf(*object, t) * std::sqrt(scale2), object->Innermost()->Kind()});
    }
    // Read after the walk: working out world transforms keeps the clock, but
    // should anything tick it the list is made again next time.
    kept = {&scene, nodes.data(), nodes.size(), ChangeClock(), t, std::move(kept.shapes)};
    return kept.shapes;
}

// A node as one view shows it, when it may show there at all.
struct NodeInView {
    Matrix3 toView;  // object space to view space
    Point3 centre;   // its origin in view space
    float pixelRadius;
};

bool InView(const ViewProjection& p, const NodeShape& shape, float margin, NodeInView& shown) {
    shown.centre = Apply(p.worldToView, shape.world.Row(3));
    if (!MayShow(p, shown.centre, shape.radius, margin)) return false;
    shown.toView = shape.world * p.worldToView;
    shown.pixelRadius = PixelRadius(p, shown.centre, shape.radius);
    return true;
}

// Lines of one pen, drawn in one call.
class LineBatch {
public:
    LineBatch(COLORREF colour, int width) : colour_(colour), width_(width) {}
    bool Takes(COLORREF colour, int width) const { return colour == colour_ && width == width_; }
    void Add(POINT origin, const ScreenSegment& s) {
        points_.push_back({origin.x + std::lround(s.ax), origin.y + std::lround(s.ay)});
        points_.push_back({origin.x + std::lround(s.bx), origin.y + std::lround(s.by)});
    }
    // A pixel: a line one pixel long draws its first pixel only.
    void AddDot(LONG x, LONG y) {
        points_.push_back({x, y});
        points_.push_back({x + 1, y});
    }
    void Draw(HDC dc) const {
        if (points_.empty()) return;
        winkit::unique_hpen pen(CreatePen(PS_SOLID, width_, colour_));
        auto inUse = winkit::SelectObjectScoped(dc, pen.get());
        const std::size_t lines = points_.size() / 2, chunk = 4096;
        const std::vector<DWORD> twos(std::min(lines, chunk), 2);
        for (std::size_t first = 0; first < lines; first += chunk)
            PolyPolyline(dc, &points_[first * 2], twos.data(), DWORD(std::min(chunk, lines - first)));
    }

private:
    COLORREF colour_;
    int width_;
    std::vector<POINT> points_;
};

// Batches drawn in the order they were first asked for.
class Batches {
public:
    LineBatch& For(COLORREF colour, int width) {
        for (LineBatch& batch : batches_)
            if (batch.Takes(colour, width)) return batch;
        batches_.emplace_back(colour, width);
        return batches_.back();
    }
    void Draw(HDC dc) const {
        for (const LineBatch& batch : batches_) batch.Draw(dc);
    }

private:
    std::vector<LineBatch> batches_;
};

// Adds object-space edges through `toView` to the batch.
void AddEdges(LineBatch& batch, const ViewProjection& p, const std::vector<Edge>& edges, const Matrix3& toView,
              POINT origin) {
    for (const Edge& e : edges) {
        ScreenSegment s;
        if (ToScreen(p, Apply(toView, e.a), Apply(toView, e.b), s)) batch.Add(origin, s);
    }
}

void DrawWorldEdges(HDC dc, const ViewProjection& p, const std::vector<Edge>& edges, POINT origin, COLORREF colour,
                    int width) {
    LineBatch batch(colour, width);
    AddEdges(batch, p, edges, p.worldToView, origin);
    batch.Draw(dc);
}

void DrawText(HDC dc, int x, int y, const std::string& text, COLORREF colour) {
    SetTextColor(dc, colour);
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// On a cell of the backing's colour: a name over a crowd of wireframes in its
// own colour would not be read.
void DrawText(HDC dc, int x, int y, const std::string& text, COLORREF colour, COLORREF backing) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, backing);
    DrawText(dc, x, y, text, colour);
    SetBkMode(dc, TRANSPARENT);
}

// A line of sight from the eye to a little past where it comes nearest the
// other one.
Edge SightEdge(const Line3d& line, const V3d& nearest) {
    double reach = Dot(nearest - line.origin, line.direction) * 1.25;
    if (!(reach > 1.0)) reach = 300.0;
    return {Narrowed(line.origin), Narrowed(line.origin + line.direction * reach)};
}

// The clicked pixel: a ring with a cross through it.
void DrawClickMark(HDC dc, const Sight& sight, POINT origin, COLORREF colour) {
    const int x = origin.x + int(std::lround(sight.x)), y = origin.y + int(std::lround(sight.y));
    winkit::unique_hpen pen(CreatePen(PS_SOLID, 1, colour));
    auto inUse = winkit::SelectObjectScoped(dc, pen.get());
    auto hollow = winkit::SelectObjectScoped(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, x - 5, y - 5, x + 6, y + 6);
    MoveToEx(dc, x - 9, y, nullptr);
    LineTo(dc, x + 10, y);
    MoveToEx(dc, x, y - 9, nullptr);
    LineTo(dc, x, y + 10);
}

// The first click of a running mode and the last pair that made a node. A
// clicked pixel is marked only in its view while that shows what it showed
// at the click; any other view, that one changed too, shows the click's line
// of sight.
void DrawPicks(HDC dc, Host& host, int index, const ViewProjection& p, POINT origin) {
    const COLORREF colours[2] = {FirstRayColour, SecondRayColour};
    const auto marksHere = [&](const Host::PickClick& click) {
        return click.viewport == index && host.ShowsAsAtClick(click);
    };
    if (const Host::MadePick* pick = host.LastPick()) {
        const PickQuality& q = pick->quality;
        const V3d nearest[2] = {q.approach.onFirst, q.approach.onSecond};
        for (int i = 0; i < 2; ++i) {
            if (marksHere(pick->clicks[i])) DrawClickMark(dc, pick->clicks[i].sight, origin, colours[i]);
            else DrawWorldEdges(dc, p, {SightEdge(q.lines[i], nearest[i])}, origin, colours[i], 1);
        }
    }
    if (const Host::PickClick* first = host.FirstPickOfRunningMode()) {
        if (marksHere(*first)) {
            DrawClickMark(dc, first->sight, origin, FirstRayColour);
        } else {
            const Line3d line = LineOfSight(first->sight);
            DrawWorldEdges(dc, p, {SightEdge(line, line.origin + line.direction * 400.0)}, origin, FirstRayColour, 1);
        }
    }
}

// The world's axes as the view turns them, in its bottom left corner.
constexpr int TripodCorner = 2 * TripodCentre;

void DrawTripod(HDC dc, const ViewProjection& p, POINT origin) {
    const LONG cx = origin.x + TripodCentre, cy = origin.y + LONG(p.height) - TripodCentre;
    const char* const names[3] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        // A direction through the view's rotation: its screen direction, up on screen is -y.
        const Point3 d = VectorTransform(p.worldToView, Point3(float(axis == 0), float(axis == 1), float(axis == 2)));
        const LONG x = cx + std::lround(d.x * TripodReach), y = cy - std::lround(d.y * TripodReach);
        winkit::unique_hpen pen(CreatePen(PS_SOLID, 1, AxisColours[axis]));
        auto inUse = winkit::SelectObjectScoped(dc, pen.get());
        MoveToEx(dc, cx, cy, nullptr);
        LineTo(dc, x, y);
        DrawText(dc, x + std::lround(d.x * 5) - 3, y - std::lround(d.y * 5) - 7, names[axis], AxisColours[axis]);
    }
}

// The labels' widths from the font's character widths, read once.
class TextWidths {
public:
    explicit TextWidths(HDC dc) : dc_(dc) {
        known_ = GetCharWidth32A(dc, 0, 255, widths_) != 0;
        TEXTMETRICA metrics{};
        height_ = GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : 13;
    }
    int Height() const { return height_; }
    int Width(const std::string& text) const {
        int width = 0;
        for (unsigned char c : text) {
            // A byte past ASCII may start a character of two: the font measures those.
            if (!known_ || c >= 0x80) return Measured(text);
            width += widths_[c];
        }
        return width;
    }

private:
    int Measured(const std::string& text) const {
        SIZE extent{};
        GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &extent);
        return extent.cx;
    }
    HDC dc_;
    bool known_;
    INT widths_[256] = {};
    int height_;
};

// Where labels lie in a view, kept in cells of a grid so that a new one is
// checked only against those in the cells it covers.
class LabelSpace {
public:
    explicit LabelSpace(const RECT& area)
        : area_(area),
          columns_(std::max<LONG>(1, (area.right - area.left + CellWidth - 1) / CellWidth)),
          rows_(std::max<LONG>(1, (area.bottom - area.top + CellHeight - 1) / CellHeight)),
          cells_(std::size_t(columns_) * rows_) {}

    const RECT& Area() const { return area_; }
    bool Inside(const RECT& box) const {
        return box.left >= area_.left && box.top >= area_.top && box.right <= area_.right &&
               box.bottom <= area_.bottom;
    }
    bool Free(const RECT& box) const {
        bool free = true;
        ForCells(box, [&](std::size_t cell) {
            for (int i : cells_[cell]) {
                RECT overlap;
                if (IntersectRect(&overlap, &box, &boxes_[i])) free = false;
            }
        });
        return free;
    }
    void Take(const RECT& box) {
        const int index = static_cast<int>(boxes_.size());
        boxes_.push_back(box);
        ForCells(box, [&](std::size_t cell) { cells_[cell].push_back(index); });
    }
    // Taken for good: no name goes over it, not even a selected one's.
    void Keep(const RECT& box) {
        Take(box);
        kept_.push_back(box);
    }
    bool ClearOfKept(const RECT& box) const {
        RECT overlap;
        for (const RECT& k : kept_)
            if (IntersectRect(&overlap, &box, &k)) return false;
        return true;
    }

private:
    static constexpr LONG CellWidth = 64, CellHeight = 16;
    template <class Visit>
    void ForCells(const RECT& box, Visit visit) const {
        const auto column = [&](LONG x) { return std::clamp<LONG>((x - area_.left) / CellWidth, 0, columns_ - 1); };
        const auto row = [&](LONG y) { return std::clamp<LONG>((y - area_.top) / CellHeight, 0, rows_ - 1); };
        for (LONG r = row(box.top); r <= row(box.bottom - 1); ++r)
            for (LONG c = column(box.left); c <= column(box.right - 1); ++c)
                visit(std::size_t(r) * columns_ + c);
    }
    RECT area_;
    LONG columns_, rows_;
    std::vector<std::vector<int>> cells_;
    std::vector<RECT> boxes_;
    std::vector<RECT> kept_;  // the view's caption and its tripod's corner
};

// A node's name, to be placed beside the pixel of its position.
struct Name {
    LONG x, y;
    const SimNode* node;
    COLORREF colour;
    bool selected;  // placed first and drawn over the other names
    bool always;    // shown even where it finds no free place
    float depth;
    float across;   // how wide its node is drawn, in pixels
    LONG width = 0;
};

// With Auto the names' cells together take no more of a view than this, so
// that most of it is left to the wires.
constexpr LONG MostOfViewInNames = 10;  // percent of its area

// Which names show and where. With Auto a name that is not always shown
// needs a node drawn at least as wide as the name is tall, a free place,
// and room within the view's share of names: a cloud of nodes drawn as dots
// keeps its wires, and a view of a few nodes names them all. The
// selection's names come first, then the others always shown, then the
// rest; in each the nearest to the eye first, and at one depth the nearest
// the view's middle. Each takes the first free place of four round its
// pixel. One always shown that finds none takes the first place clear of
// the view's caption and tripod (over other names, when it must), else
// where the first would be.
struct PlacedName {
    const Name* name;
    RECT box;
};

std::vector<PlacedName> PlaceNames(HDC dc, std::vector<Name>& names, LabelSpace& space, NameLabels shown,
                                   LONG viewArea) {
    const TextWidths widths(dc);
    const LONG height = widths.Height();
    if (shown == NameLabels::Auto)
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const Name& n) { return !n.always && n.across < float(height); }),
                    names.end());
    for (Name& name : names) name.width = widths.Width(name.node->Name());
    // At one depth, as across an orthographic view, the nearer the view's middle the sooner.
    const LONG mx = (space.Area().left + space.Area().right) / 2, my = (space.Area().top + space.Area().bottom) / 2;
    const auto offMiddle = [&](const Name& n) { return std::abs(n.x - mx) + std::abs(n.y - my); };
    std::stable_sort(names.begin(), names.end(), [&](const Name& a, const Name& b) {
        if (a.selected != b.selected) return a.selected;
        if (a.always != b.always) return a.always;
        if (a.depth != b.depth) return a.depth < b.depth;
        return offMiddle(a) < offMiddle(b);
    });
    const LONG most = viewArea / 100 * MostOfViewInNames;
    LONG taken = 0;
    std::vector<PlacedName> placed;
    for (const Name& name : names) {
        const LONG width = name.width;
        if (!name.always && taken + width * height > most) continue;
        const RECT places[4] = {{name.x + 5, name.y - 15, name.x + 5 + width, name.y - 15 + height},
                                {name.x + 5, name.y + 3, name.x + 5 + width, name.y + 3 + height},
                                {name.x - 5 - width, name.y - 15, name.x - 5, name.y - 15 + height},
                                {name.x - 5 - width, name.y + 3, name.x - 5, name.y + 3 + height}};
        const RECT* chosen = nullptr;
        for (const RECT& place : places)
            if (space.Inside(place) && space.Free(place)) {
                chosen = &place;
                break;
            }
        for (const RECT& place : places)
            if (!chosen && name.always && space.Inside(place) && space.ClearOfKept(place)) chosen = &place;
        if (!chosen && name.always) chosen = &places[0];
        if (!chosen) continue;
        space.Take(*chosen);
        taken += width * height;
        placed.push_back({&name, *chosen});
    }
    return placed;
}

// The selection's names, or the others', each on its cell. The others go
// farthest first, so that where they cover each other the nearer shows.
void DrawNames(HDC dc, const std::vector<PlacedName>& placed, bool selection) {
    for (auto p = placed.rbegin(); p != placed.rend(); ++p)
        if (p->name->selected == selection)
            DrawText(dc, p->box.left, p->box.top, p->name->node->Name(), p->name->colour, NameCellColour);
}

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

void DrawViewport(HDC dc, Host& host, int index, POINT origin, std::vector<ShownName>* shown) {
    SimViewport& view = host.ViewportAt(index);
    Scene& scene = host.GetScene();
    const TimeTick t = scene.Time();
    const ViewProjection p = view.ProjectionAt(t);
    const int saved = SaveDC(dc);
    RECT area{origin.x, origin.y, origin.x + view.Window().Width(), origin.y + view.Window().Height()};
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);

    winkit::unique_hbrush background(CreateSolidBrush(ViewBackground));
    FillRect(dc, &area, background.get());

    // The home grid on z = 0.
    std::vector<Edge> home;
    for (int i = -5; i <= 5; ++i) {
        home.push_back({{i * 20.0f, -100, 0}, {i * 20.0f, 100, 0}});
        home.push_back({{-100, i * 20.0f, 0}, {100, i * 20.0f, 0}});
    }
    DrawWorldEdges(dc, p, home, origin, HomeGridColour, 1);

    const Host::MadePick* pick = host.LastPick();
    const std::unordered_set<const SimNode*> selection(scene.Selection().begin(), scene.Selection().end());
    // Drawn bottom up: the other nodes, the active grid, the node the pick
    // made, the selection on top of all.
    enum Layer { Plain, ActiveGrid, Marker, Selected, Layers };
    Batches layers[Layers];
    std::vector<Name> names;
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
        LineBatch& batch = layers[layer].For(colour, layer == Plain ? 1 : 2);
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
            names.push_back({origin.x + std::lround(x), origin.y + std::lround(y), node, colour, selected, always,
                             depth, 2 * shown.pixelRadius});
    }
    layers[Plain].Draw(dc);
    layers[ActiveGrid].Draw(dc);

    SetBkMode(dc, TRANSPARENT);
    auto font = winkit::SelectObjectScoped(dc, GetStockObject(DEFAULT_GUI_FONT));
    // The view's label and its tripod keep their corners free of names.
    LabelSpace space(area);
    RECT caption = ViewportLabelBox(dc, host, index);
    OffsetRect(&caption, origin.x, origin.y);
    space.Keep(caption);
    space.Keep({area.left, area.bottom - TripodCorner, area.left + TripodCorner, area.bottom});
    DrawTripod(dc, p, origin);
    const std::vector<PlacedName> placed =
        PlaceNames(dc, names, space, labels, (area.right - area.left) * (area.bottom - area.top));
    if (shown)
        for (const PlacedName& name : placed) {
            RECT box = name.box;
            OffsetRect(&box, -origin.x, -origin.y);
            shown->push_back({name.name->node, box});
        }
    // The other names on their backings, then over them what the person
    // works with: the marker, the selection, the pick's lines and its names.
    DrawNames(dc, placed, false);
    layers[Marker].Draw(dc);
    layers[Selected].Draw(dc);
    DrawPicks(dc, host, index, p, origin);
    DrawNames(dc, placed, true);
    DrawText(dc, origin.x + LabelLeft, origin.y + LabelTop, ViewportCaption(host, index), CaptionColour,
             NameCellColour);

    const bool active = index == host.ActiveViewportIndex();
    winkit::unique_hpen border(CreatePen(PS_SOLID, active ? 3 : 1, active ? ActiveViewportColour : ViewBorderColour));
    auto borderPen = winkit::SelectObjectScoped(dc, border.get());
    auto hollow = winkit::SelectObjectScoped(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
    hollow.reset();
    borderPen.reset();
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

void DrawPanelPage(HDC dc, HWND page, POINT origin, int maxWidth, int maxHeight) {
    // The page draws itself into a bitmap of its own size, which then goes to its place.
    RECT r;
    GetWindowRect(page, &r);
    const int pageWidth = std::min<int>(r.right - r.left, maxWidth);
    const int pageHeight = std::min<int>(r.bottom - r.top, maxHeight);
    if (pageWidth <= 0 || pageHeight <= 0) return;
    DibCanvas panel(pageWidth, pageHeight, 32);
    if (!panel.Ready()) return;
    RECT pageArea{0, 0, panel.width, panel.height};
    FillRect(panel.dc.get(), &pageArea, GetSysColorBrush(COLOR_BTNFACE));
    SendMessageA(page, WM_PRINT, reinterpret_cast<WPARAM>(panel.dc.get()), PRF_CLIENT | PRF_ERASEBKGND);
    // Each control draws itself at its place on the page; the frames first, as they lie under the rest.
    std::vector<HWND> controls;
    for (HWND child : winkit::ChildWindows(page)) {
        char cls[32] = {0};
        GetClassNameA(child, cls, sizeof cls);
        const bool frame =
            lstrcmpiA(cls, "Button") == 0 && (GetWindowLongPtrA(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
        controls.insert(frame ? controls.begin() : controls.end(), child);
    }
    for (HWND child : controls) {
        RECT c;
        GetWindowRect(child, &c);
        MapWindowPoints(HWND_DESKTOP, page, reinterpret_cast<POINT*>(&c), 2);
        if (c.right <= c.left || c.bottom <= c.top) continue;
        DibCanvas control(c.right - c.left, c.bottom - c.top, 32);
        if (!control.Ready()) continue;
        // A control draws over what lies under it already.
        BitBlt(control.dc.get(), 0, 0, control.width, control.height, panel.dc.get(), c.left, c.top, SRCCOPY);
        SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(control.dc.get()), PRF_CLIENT | PRF_NONCLIENT);
        BitBlt(panel.dc.get(), c.left, c.top, control.width, control.height, control.dc.get(), 0, 0, SRCCOPY);
    }
    BitBlt(dc, origin.x, origin.y, panel.width, panel.height, panel.dc.get(), 0, 0, SRCCOPY);
}

bool SavePicture(Host& host, const std::string& path, const std::string& title, std::string& error) {
    if (!HasPngExtension(path)) {
        error = path + ": a picture is saved as PNG, to a name ending in .png";
        return false;
    }
    const int width = 2 * ViewWidth + PanelWidth, height = PictureTitleHeight + 2 * ViewHeight;
    DibCanvas canvas(width, height, 24);
    if (!canvas.Ready()) {
        error = "cannot make a bitmap to draw into";
        return false;
    }
    HDC dc = canvas.dc.get();
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    {
        RECT strip{0, 0, width, PictureTitleHeight};
        winkit::unique_hbrush background(CreateSolidBrush(PictureTitleBackground));
        FillRect(dc, &strip, background.get());
        SetBkMode(dc, TRANSPARENT);
        auto font = winkit::SelectObjectScoped(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawText(dc, 6, (PictureTitleHeight - 13) / 2, title, PictureTitleColour);
    }
    for (int i = 0; i < host.ViewportCount() && i < 4; ++i)
        DrawViewport(dc, host, i, {LONG((i % 2) * ViewWidth), LONG(PictureTitleHeight + (i / 2) * ViewHeight)});
    if (HWND page = host.PanelPage())
        DrawPanelPage(dc, page, {2 * ViewWidth, PictureTitleHeight}, PanelWidth, 2 * ViewHeight);
    GdiFlush();
    return WritePngFile(path, canvas.bits, width, height, canvas.stride, error);
}

}  // namespace simhost
