#include "view_shapes.h"

#include <cmath>

#include "wireframes.h"

namespace simhost {

namespace {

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

}  // namespace

Point3 Apply(const Matrix3& m, const Point3& p) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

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

bool InView(const ViewProjection& p, const NodeShape& shape, float margin, NodeInView& shown) {
    shown.centre = Apply(p.worldToView, shape.world.Row(3));
    if (!MayShow(p, shown.centre, shape.radius, margin)) return false;
    shown.toView = shape.world * p.worldToView;
    shown.pixelRadius = PixelRadius(p, shown.centre, shape.radius);
    return true;
}

}  // namespace simhost
