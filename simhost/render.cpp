/*
 * Draws the host's viewports and panel page with GDI and writes them to disk as a PNG. SavePicture
 * makes one off-screen canvas, has DrawViewport fill up to four cells of it and DrawPanelPage the
 * strip on the right, then hands the canvas's pixels to EncodePng. Within a viewport, each node's
 * object becomes a list of line segments in its own space, which DrawEdges carries through the
 * node's transform and the view's projection to pixels. The drawing functions take a DC and an
 * origin, so they do not depend on the canvas that SavePicture uses.
 */
#include "simhost/render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "simhost/host.h"

namespace simhost {

namespace {

// Cell sizes of the saved picture, which comes to 2 * 400 + 220 = 1020 by 2 * 300 = 600 pixels.
// DrawViewport does not use them: it takes its extent from the viewport's own window.
constexpr int ViewWidth = 400, ViewHeight = 300, PanelWidth = 220;

// One line segment, its ends in the space that the matrix given to DrawEdges starts from.
struct Edge {
    Point3 a, b;
};

// A DIB section selected into a memory DC, owned together.
struct DibCanvas {
    DibCanvas(int width, int height) : width(width), height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A positive height would store the bottom row first, and EncodePng, which reads from the
        // first byte on as the top row, would write the picture upside down.
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (dc && bitmap) old = SelectObject(dc, bitmap);
    }
    // The order matters: a bitmap cannot be deleted while it is selected into a DC, so the DC gets
    // its first bitmap back before the other two calls. Each handle is tested, as the constructor
    // may have failed half way.
    ~DibCanvas() {
        if (old) SelectObject(dc, old);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;
    // To be asked before any drawing: the constructor reports failure in no other way.
    bool Ready() const { return dc && bitmap && bits; }

    int width, height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
};

// Adds a circle about the origin as 24 chords of 15 degrees each, in the plane of the two axes
// given as indices 0 to 2. Only those two coordinates are written; the third stays as Point3 makes
// it.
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
    // The shape, its parameters and its points all come from the innermost object, so kind and
    // data belong together even when the node holds that object wrapped in others.
    const SimObject& shown = *object.Innermost();
    const std::vector<Point3> points = shown.PointsAt(t);
    switch (shown.Kind()) {
    // Three circles stand for the sphere, one in each coordinate plane. The radius is parameter 0
    // at time t, or 10 where the object has no such parameter.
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
                // The comparison is exact. Corners (0,0,0) and (10,0,0) agree in y and z, so they
                // are joined; (0,0,0) and (10,10,0) agree in z alone, a face's diagonal, and are
                // not. Eight distinct corners give 12 edges out of 28 pairs. Corners that coincide
                // count 3 and add nothing.
                int same = 0;
                for (int k = 0; k < 3; ++k) same += points[i][k] == points[j][k];
                if (same == 2) edges.push_back({points[i], points[j]});
            }
        break;
    case ObjectKind::Grid: {
        // Parameter 0 is the extent along y and parameter 1 the extent along x. Both are halved
        // since the grid is centred on the origin: 100 gives lines at -50, -25, 0, 25 and 50.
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
        // A pyramid with its tip at the camera's origin and its 16 by 12 base at z = -15; the
        // index (i + 1) % 4 closes the base from the last corner to the first.
        const Point3 c[4] = {{-8, -6, -15}, {8, -6, -15}, {8, 6, -15}, {-8, 6, -15}};
        for (int i = 0; i < 4; ++i) {
            edges.push_back({{0, 0, 0}, c[i]});
            edges.push_back({c[i], c[(i + 1) % 4]});
        }
        break;
    }
    // Meshes come here too. Every pair of points is joined, so 4 points give 6 lines and the
    // number grows with the square of the points. An object without points gets a small cross, so
    // that its place still shows.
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

void DrawEdges(HDC dc, const SimViewport& view, const std::vector<Edge>& edges, const Matrix3& tm, TimeTick t,
               POINT origin) {
    // Both ends go from the edge's space through tm, then through the view's projection to pixels
    // relative to the viewport's top left, with a depth as the third result. The checks that
    // follow drop whole segments; none is shortened to fit.
    for (const Edge& e : edges) {
        float ax, ay, ad, bx, by, bd;
        view.Project(e.a * tm, t, ax, ay, ad);
        view.Project(e.b * tm, t, bx, by, bd);
        // A line with an end behind the eye is left out rather than drawn wrapped.
        if (view.Perspective() && (!(ad > 0.1f) || !(bd > 0.1f))) continue;
        // This must come before the rounding: lround has no defined result for an infinity or a
        // NaN. The depth test above is written as !(d > 0.1f) so that a NaN depth fails it as
        // well.
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) continue;
        // Keeps the rounded values far inside the range of int, so that adding the origin cannot
        // overflow.
        if (std::fabs(ax) > 1e5f || std::fabs(ay) > 1e5f || std::fabs(bx) > 1e5f || std::fabs(by) > 1e5f) continue;
        MoveToEx(dc, origin.x + int(std::lround(ax)), origin.y + int(std::lround(ay)), nullptr);
        LineTo(dc, origin.x + int(std::lround(bx)), origin.y + int(std::lround(by)));
    }
}

}  // namespace

void DrawViewport(HDC dc, Host& host, int index, POINT origin) {
    SimViewport& view = host.ViewportAt(index);
    Scene& scene = host.GetScene();
    const TimeTick t = scene.Time();
    // Remembers the clip region, text colour and background mode, all changed below, for RestoreDC
    // at the end. Without it the clip of one viewport would cut away the next one drawn into the
    // same DC.
    const int saved = SaveDC(dc);
    RECT area{origin.x, origin.y, origin.x + view.Window().Width(), origin.y + view.Window().Height()};
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);

    ScopedDeleteObject background(CreateSolidBrush(RGB(60, 60, 64)));
    FillRect(dc, &area, static_cast<HBRUSH>(background.handle));

    // The home grid on z = 0.
    std::vector<Edge> home;
    // Eleven lines each way, 20 units apart, from -100 to 100. They are drawn before the nodes so
    // that the nodes lie over them.
    for (int i = -5; i <= 5; ++i) {
        home.push_back({{i * 20.0f, -100, 0}, {i * 20.0f, 100, 0}});
        home.push_back({{-100, i * 20.0f, 0}, {100, i * 20.0f, 0}});
    }
    Matrix3 identity;
    identity.IdentityMatrix();
    {
        // Declaration order counts here and for the pens below: destructors run in reverse, so the
        // pen is deselected before it is deleted.
        ScopedDeleteObject pen(CreatePen(PS_SOLID, 1, RGB(90, 90, 96)));
        ScopedSelectObject selected(dc, pen.handle);
        DrawEdges(dc, view, home, identity, t, origin);
    }

    for (const auto& node : scene.Nodes()) {
        if (!node->Object()) continue;
        // The camera the view looks through is not drawn in its own view.
        if (view.Camera() == node.get()) continue;
        // White for a selected node wins over the colour of its kind, while the active grid is
        // told by a pen two pixels wide, so a node that is both shows both.
        bool selected = false;
        for (SimNode* s : scene.Selection()) selected = selected || s == node.get();
        const bool grid = host.ActiveGrid() == node.get();
        ScopedDeleteObject pen(CreatePen(PS_SOLID, grid ? 2 : 1,
                                         selected ? RGB(255, 255, 255) : ColourOf(node->Object()->Innermost()->Kind())));
        ScopedSelectObject inUse(dc, pen.handle);
        DrawEdges(dc, view, EdgesOf(*node->Object(), t), node->TransformAt(t), t, origin);
    }

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(230, 230, 230));
    const std::string label = view.Label();
    TextOutA(dc, origin.x + 6, origin.y + 4, label.c_str(), static_cast<int>(label.size()));

    const bool active = index == host.ActiveViewportIndex();
    // Drawn last, over the wireframes. The active viewport's wider pen is centred on the edge, and
    // the clip region cuts off what falls outside the area. The hollow brush below keeps Rectangle
    // from filling over the picture.
    ScopedDeleteObject border(CreatePen(PS_SOLID, active ? 3 : 1, active ? ActiveViewportColour : RGB(20, 20, 20)));
    ScopedSelectObject borderPen(dc, border.handle);
    ScopedSelectObject hollow(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
    RestoreDC(dc, saved);
}

void DrawPanelPage(HDC dc, HWND page, POINT origin, int maxWidth, int maxHeight) {
    // The page draws itself into a bitmap of its own size, which then goes to its place.
    RECT r;
    GetWindowRect(page, &r);
    // Only the lower right is cut off: a page of 300 by 700 with limits of 220 by 600 gives a
    // bitmap of 220 by 600 that shows the page's top left.
    const int pageWidth = std::min<int>(r.right - r.left, maxWidth);
    const int pageHeight = std::min<int>(r.bottom - r.top, maxHeight);
    if (pageWidth <= 0 || pageHeight <= 0) return;
    DibCanvas panel(pageWidth, pageHeight);
    if (!panel.Ready()) return;
    RECT pageArea{0, 0, panel.width, panel.height};
    FillRect(panel.dc, &pageArea, GetSysColorBrush(COLOR_BTNFACE));
    // The page is asked for its background and client area alone, without PRF_CHILDREN, as the
    // loop below prints the controls one by one.
    SendMessageA(page, WM_PRINT, reinterpret_cast<WPARAM>(panel.dc), PRF_CLIENT | PRF_ERASEBKGND);
    // Each control draws itself at its place on the page; the frames first, as they lie under the rest.
    std::vector<HWND> controls;
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = {0};
        GetClassNameA(child, cls, sizeof cls);
        const bool frame =
            lstrcmpiA(cls, "Button") == 0 && (GetWindowLongPtrA(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
        // A group box goes to the front of the list, any other control to the end, so the others
        // keep their window order. A frame painted later could cover the controls inside it.
        controls.insert(frame ? controls.begin() : controls.end(), child);
    }
    for (HWND child : controls) {
        RECT c;
        GetWindowRect(child, &c);
        // Turns the control's screen rectangle into the page's client coordinates, which serve as
        // positions in the panel bitmap. The 2 counts points: the rectangle is converted as its
        // two corners.
        MapWindowPoints(HWND_DESKTOP, page, reinterpret_cast<POINT*>(&c), 2);
        if (c.right <= c.left || c.bottom <= c.top) continue;
        DibCanvas control(c.right - c.left, c.bottom - c.top);
        if (!control.Ready()) continue;
        // A control draws over what lies under it already.
        BitBlt(control.dc, 0, 0, control.width, control.height, panel.dc, c.left, c.top, SRCCOPY);
        SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(control.dc), PRF_CLIENT | PRF_NONCLIENT);
        BitBlt(panel.dc, c.left, c.top, control.width, control.height, control.dc, 0, 0, SRCCOPY);
    }
    BitBlt(dc, origin.x, origin.y, panel.width, panel.height, panel.dc, 0, 0, SRCCOPY);
}

namespace {

// PNG ------------------------------------------------------------------------------

std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    // The usual reflected CRC-32, which PNG asks for. The table is filled on the first call and
    // kept. The inversions at start and end cancel between calls, so passing an earlier result as
    // `crc` continues the sum over further bytes.
    static std::uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG and the zlib checksum need it: 1020 is 0x3FC and goes out as
// 00 00 03 FC.
void PutBig(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, but the CRC covers the type and the data, which is why the two
// are joined in `body` first. `type` must have at least four characters.
void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    PutBig(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PutBig(png, Crc32(body.data(), body.size()));
}

// An RGB image as PNG, its pixels in stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* bgra, int width, int height) {
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        // Rows follow each other without a gap: at 32 bits a pixel, a DIB row is a multiple of
        // four bytes already. The pixels lie as blue, green, red and a fourth byte that is
        // dropped; PNG wants red first.
        const std::uint8_t* row = bgra + std::size_t(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            raw.push_back(row[x * 4 + 2]);
            raw.push_back(row[x * 4 + 1]);
            raw.push_back(row[x * 4 + 0]);
        }
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes, as its length has 16 bits. A picture of 1020 by
    // 600 has 600 * 3061 = 1,836,600 raw bytes: 28 full blocks and a last one of 1,620. The test
    // for at == 0 lets even empty data produce the one final block a stream must have.
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z.push_back(last ? 1 : 0);
        // The length, low byte first, then its complement: 1,620 is 0x0654 and goes out as 54 06
        // AB F9.
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
        if (last) break;
    }
    // The Adler-32 sum that closes a zlib stream. It runs over the raw rows with their filter
    // bytes, not over the blocks, and is reduced at each byte, so neither half can overflow.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig(z, (b << 16) | a);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig(header, static_cast<std::uint32_t>(width));
    PutBig(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace

bool SavePicture(Host& host, const std::string& path, std::string& error) {
    const int width = 2 * ViewWidth + PanelWidth, height = 2 * ViewHeight;
    DibCanvas canvas(width, height);
    if (!canvas.Ready()) {
        error = "cannot make a bitmap to draw into";
        return false;
    }
    RECT all{0, 0, width, height};
    FillRect(canvas.dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    // Two cells to a row: viewport 3 goes to x = 400, y = 300. Viewports past the fourth have no
    // cell and are left out.
    for (int i = 0; i < host.ViewportCount() && i < 4; ++i)
        DrawViewport(canvas.dc, host, i, {LONG((i % 2) * ViewWidth), LONG((i / 2) * ViewHeight)});
    if (HWND page = host.PanelPage()) DrawPanelPage(canvas.dc, page, {2 * ViewWidth, 0}, PanelWidth, height);
    // GDI may still hold drawing calls in its batch; they must be carried out before the bits are
    // read directly from memory.
    GdiFlush();
    const std::vector<std::uint8_t> png = EncodePng(static_cast<const std::uint8_t*>(canvas.bits), width, height);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot write the picture";
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The file is closed even after a short write, and the result counts: buffered bytes may reach
    // the disk, and fail, only at this point.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = path + ": cannot write the picture";
        return false;
    }
    return true;
}

}  // namespace simhost
