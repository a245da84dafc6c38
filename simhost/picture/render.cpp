#include "render.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

void AddCircle(std::vector<Edge>& edges, float r, int axisA, int axisB) {
    const int steps = 24;
    for (int i = 0; i < steps; ++i) {
        Point3 a, b;
        const float t0 = 6.2831853f * i / steps, t1 = 6.2831853f * (i + 1) / steps;
        a[axisA] = r * std::cos(t0);
        a[axisB] = r * std::sin(t0);
        b[axisA] = r * std::cos(t1);
        b[axisB] = r * std::sin(t1);
        edges.push_back({a, b});
    }
}

// The object's wireframe in object space.
std::vector<Edge> EdgesOf(const SimObject& object, TimeTick t) {
    std::vector<Edge> edges;
    const SimObject& shown = *object.Innermost();
    const std::vector<Point3> points = shown.PointsAt(t);
    switch (shown.Kind()) {
    case ObjectKind::Sphere: {
        const float r = shown.Params().Has(0) ? shown.Params().Float(0, t) : 10.0f;
        AddCircle(edges, r, 0, 1);
        AddCircle(edges, r, 0, 2);
        AddCircle(edges, r, 1, 2);
        break;
    }
    case ObjectKind::Box:
        // Corners that differ in one coordinate share an edge.
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j) {
                int same = 0;
                for (int k = 0; k < 3; ++k) same += points[i][k] == points[j][k];
                if (same == 2) edges.push_back({points[i], points[j]});
            }
        break;
    case ObjectKind::Grid: {
        const float hy = (shown.Params().Has(0) ? shown.Params().Float(0, t) : 100.0f) * 0.5f;
        const float hx = (shown.Params().Has(1) ? shown.Params().Float(1, t) : 100.0f) * 0.5f;
        for (int i = 0; i <= 4; ++i) {
            const float fx = -hx + 2 * hx * i / 4, fy = -hy + 2 * hy * i / 4;
            edges.push_back({{fx, -hy, 0}, {fx, hy, 0}});
            edges.push_back({{-hx, fy, 0}, {hx, fy, 0}});
        }
        break;
    }
    case ObjectKind::Camera: {
        const Point3 c[4] = {{-8, -6, -15}, {8, -6, -15}, {8, 6, -15}, {-8, 6, -15}};
        for (int i = 0; i < 4; ++i) {
            edges.push_back({{0, 0, 0}, c[i]});
            edges.push_back({c[i], c[(i + 1) % 4]});
        }
        break;
    }
    default:
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j) edges.push_back({points[i], points[j]});
        if (points.empty()) {
            edges.push_back({{-5, 0, 0}, {5, 0, 0}});
            edges.push_back({{0, -5, 0}, {0, 5, 0}});
        }
        break;
    }
    return edges;
}

COLORREF ColourOf(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Sphere: return RGB(90, 200, 255);
    case ObjectKind::Box: return RGB(255, 160, 60);
    case ObjectKind::Grid: return RGB(120, 230, 120);
    case ObjectKind::Mesh: return RGB(230, 120, 230);
    case ObjectKind::Camera: return RGB(180, 180, 255);
    default: return RGB(200, 200, 200);
    }
}

// A world-space line as it shows in a view: its ends in pixels and their
// depths. In a perspective view the part nearer the eye than NearDepth is
// cut off, so that a line reaching behind the eye does not come out wrapped.
// False when nothing of it shows.
struct ScreenSegment {
    float ax, ay, ad, bx, by, bd;
};

bool ToScreen(const SimViewport& view, const Point3& a, const Point3& b, TimeTick t, ScreenSegment& s) {
    view.Project(a, t, s.ax, s.ay, s.ad);
    view.Project(b, t, s.bx, s.by, s.bd);
    if (view.Perspective()) {
        if (!(s.ad >= NearDepth) && !(s.bd >= NearDepth)) return false;
        if (!(s.ad >= NearDepth) || !(s.bd >= NearDepth)) {
            // Depth is affine along the line: cut it where it reaches NearDepth.
            const Point3 cut = a + (b - a) * ((NearDepth - s.ad) / (s.bd - s.ad));
            if (s.ad < NearDepth)
                view.Project(cut, t, s.ax, s.ay, s.ad);
            else
                view.Project(cut, t, s.bx, s.by, s.bd);
        }
    }
    for (float v : {s.ax, s.ay, s.bx, s.by})
        if (!std::isfinite(v) || std::fabs(v) > 1e6f) return false;
    return true;
}

// Draws world-space edges through `tm`.
void DrawEdges(HDC dc, const SimViewport& view, const std::vector<Edge>& edges, const Matrix3& tm, TimeTick t,
               POINT origin) {
    for (const Edge& e : edges) {
        ScreenSegment s;
        if (!ToScreen(view, e.a * tm, e.b * tm, t, s)) continue;
        MoveToEx(dc, origin.x + int(std::lround(s.ax)), origin.y + int(std::lround(s.ay)), nullptr);
        LineTo(dc, origin.x + int(std::lround(s.bx)), origin.y + int(std::lround(s.by)));
    }
}

void DrawWorldEdges(HDC dc, const SimViewport& view, const std::vector<Edge>& edges, TimeTick t, POINT origin,
                    COLORREF colour, int width) {
    Matrix3 identity;
    identity.IdentityMatrix();
    winkit::unique_hpen pen(CreatePen(PS_SOLID, width, colour));
    auto inUse = winkit::SelectObjectScoped(dc, pen.get());
    DrawEdges(dc, view, edges, identity, t, origin);
}

void DrawText(HDC dc, int x, int y, const std::string& text, COLORREF colour) {
    SetTextColor(dc, colour);
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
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

// The first click of a running mode and the last pair that made a node.
void DrawPicks(HDC dc, Host& host, int index, POINT origin) {
    const SimViewport& view = host.ViewportAt(index);
    const TimeTick t = host.GetScene().Time();
    const COLORREF colours[2] = {FirstRayColour, SecondRayColour};
    if (const Host::MadePick* pick = host.LastPick()) {
        const PickQuality& q = pick->quality;
        const V3d nearest[2] = {q.approach.onFirst, q.approach.onSecond};
        for (int i = 0; i < 2; ++i) {
            if (pick->clicks[i].viewport == index) DrawClickMark(dc, pick->clicks[i].sight, origin, colours[i]);
            else DrawWorldEdges(dc, view, {SightEdge(q.lines[i], nearest[i])}, t, origin, colours[i], 1);
        }
    }
    if (const Host::PickClick* first = host.FirstPickOfRunningMode()) {
        if (first->viewport == index) {
            DrawClickMark(dc, first->sight, origin, FirstRayColour);
        } else {
            const Line3d line = LineOfSight(first->sight);
            DrawWorldEdges(dc, view, {SightEdge(line, line.origin + line.direction * 400.0)}, t, origin,
                           FirstRayColour, 1);
        }
    }
}

}  // namespace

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
    const float px = float(at.x), py = float(at.y);
    SimNode* found = nullptr;
    float foundDepth = 0, foundDistance = 0;
    for (const auto& node : host.GetScene().Nodes()) {
        if (!node->Object() || view.Camera() == node.get()) continue;
        const Matrix3 tm = node->TransformAt(t);
        for (const Edge& e : EdgesOf(*node->Object(), t)) {
            ScreenSegment s;
            if (!ToScreen(view, e.a * tm, e.b * tm, t, s)) continue;
            const float dx = s.bx - s.ax, dy = s.by - s.ay, length2 = dx * dx + dy * dy;
            float u = length2 > 0 ? ((px - s.ax) * dx + (py - s.ay) * dy) / length2 : 0;
            u = std::min(1.0f, std::max(0.0f, u));
            const float distance = std::hypot(s.ax + u * dx - px, s.ay + u * dy - py);
            if (distance > tolerance) continue;
            // On screen the inverse of a perspective depth runs evenly along the line.
            const float depth = view.Perspective() ? 1.0f / ((1 - u) / s.ad + u / s.bd) : s.ad + u * (s.bd - s.ad);
            const bool nearer = !found || depth < foundDepth - 1e-3f ||
                                (std::fabs(depth - foundDepth) <= 1e-3f && distance < foundDistance);
            if (nearer) {
                found = node.get();
                foundDepth = depth;
                foundDistance = distance;
            }
        }
    }
    return found;
}

void DrawViewport(HDC dc, Host& host, int index, POINT origin) {
    SimViewport& view = host.ViewportAt(index);
    Scene& scene = host.GetScene();
    const TimeTick t = scene.Time();
    const int saved = SaveDC(dc);
    RECT area{origin.x, origin.y, origin.x + view.Window().Width(), origin.y + view.Window().Height()};
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);

    winkit::unique_hbrush background(CreateSolidBrush(RGB(60, 60, 64)));
    FillRect(dc, &area, background.get());

    // The home grid on z = 0.
    std::vector<Edge> home;
    for (int i = -5; i <= 5; ++i) {
        home.push_back({{i * 20.0f, -100, 0}, {i * 20.0f, 100, 0}});
        home.push_back({{-100, i * 20.0f, 0}, {100, i * 20.0f, 0}});
    }
    DrawWorldEdges(dc, view, home, t, origin, RGB(90, 90, 96), 1);

    const Host::MadePick* pick = host.LastPick();
    struct Name {
        LONG x, y;
        std::string text;
        COLORREF colour;
    };
    std::vector<Name> names;
    for (const auto& node : scene.Nodes()) {
        if (!node->Object()) continue;
        // The camera the view looks through is not drawn in its own view.
        if (view.Camera() == node.get()) continue;
        const bool selected = std::find(scene.Selection().begin(), scene.Selection().end(), node.get()) !=
                              scene.Selection().end();
        const bool marker = pick && pick->marker == node.get();
        const bool grid = host.ActiveGrid() == node.get();
        const COLORREF colour = selected ? SelectedColour
                                : marker ? PickMarkerColour
                                         : ColourOf(node->Object()->Innermost()->Kind());
        const Matrix3 tm = node->TransformAt(t);
        {
            winkit::unique_hpen pen(CreatePen(PS_SOLID, grid || selected || marker ? 2 : 1, colour));
            auto inUse = winkit::SelectObjectScoped(dc, pen.get());
            DrawEdges(dc, view, EdgesOf(*node->Object(), t), tm, t, origin);
        }
        float x, y, depth;
        if (view.Project(tm.Row(3), t, x, y, depth) && (!view.Perspective() || depth >= NearDepth))
            names.push_back({origin.x + std::lround(x) + 5, origin.y + std::lround(y) - 15, node->Name(), colour});
    }
    DrawPicks(dc, host, index, origin);

    SetBkMode(dc, TRANSPARENT);
    auto font = winkit::SelectObjectScoped(dc, GetStockObject(DEFAULT_GUI_FONT));
    // A name that would cover one already placed goes below it.
    std::vector<RECT> placed;
    for (const Name& name : names) {
        SIZE extent{};
        GetTextExtentPoint32A(dc, name.text.c_str(), static_cast<int>(name.text.size()), &extent);
        RECT box{name.x, name.y, name.x + extent.cx, name.y + extent.cy};
        for (bool moved = true; moved;) {
            moved = false;
            for (const RECT& other : placed) {
                RECT overlap;
                if (IntersectRect(&overlap, &box, &other)) {
                    OffsetRect(&box, 0, other.bottom - box.top);
                    moved = true;
                }
            }
        }
        placed.push_back(box);
        DrawText(dc, box.left, box.top, name.text, name.colour);
    }
    DrawText(dc, origin.x + LabelLeft, origin.y + LabelTop, ViewportCaption(host, index), RGB(230, 230, 230));

    const bool active = index == host.ActiveViewportIndex();
    winkit::unique_hpen border(CreatePen(PS_SOLID, active ? 3 : 1, active ? ActiveViewportColour : RGB(20, 20, 20)));
    auto borderPen = winkit::SelectObjectScoped(dc, border.get());
    auto hollow = winkit::SelectObjectScoped(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
    hollow.reset();
    borderPen.reset();
    font.reset();
    RestoreDC(dc, saved);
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
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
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
