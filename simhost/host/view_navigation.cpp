#include "view_navigation.h"

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "host.h"

namespace simhost {

namespace {

// The view keeps its direction and frames the points, in world space.
void Fit(SimViewport& view, TimeTick t, const std::vector<Point3>& points, float margin) {
    if (!view.Navigable() || points.empty()) return;
    const ViewProjection projection = view.ProjectionAt(t);
    if (projection.width <= 0 || projection.height <= 0) return;
    constexpr float PerspectiveMargin = 1.1f, Least = 50.0f;
    const Matrix3& m = projection.worldToView;
    Point3 low = points[0] * m, high = low;
    for (const Point3& p : points) {
        const Point3 v = p * m;
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], v[k]);
            high[k] = std::max(high[k], v[k]);
        }
    }
    if (projection.perspective) {
        // Back along the line of sight until a sphere round them all fits.
        const Point3 centre = (low + high) * 0.5f;
        const float radius = std::max(Length(high - low) * 0.5f * PerspectiveMargin, Least * 0.5f);
        const float distance = projection.FitDistance(radius);
        view.ShiftView(Point3(0, 0, 0) - centre + Point3(0, 0, -distance));
    } else {
        const float width =
            std::max(projection.FitOrthoWidth((high.x - low.x) * margin, (high.y - low.y) * margin), Least);
        view.ShiftView({-(low.x + high.x) * 0.5f, -(low.y + high.y) * 0.5f, 0});
        view.SetOrthoWidth(width);
    }
}

}  // namespace

void ZoomView(Host& host, int index, int x, int y, float factor) {
    SimViewport& view = host.ViewportAt(index);
    if (!view.Navigable() || !(factor > 0) || !std::isfinite(factor)) return;
    const TimeTick t = host.GetScene().Time();
    const ViewProjection projection = view.ProjectionAt(t);
    if (projection.perspective) {
        const float depth = std::max(-projection.worldToView.Row(3).z, 1.0f);
        view.ShiftView({0, 0, depth * (1.0f - factor)});
    } else {
        if (projection.width <= 0) return;
        const float hw = projection.HalfWidth(), hh = projection.HalfHeight();
        const float k = projection.PixelsPerUnit(), k2 = k / factor;
        view.ShiftView({(x - hw) * (1.0f / k2 - 1.0f / k), -(y - hh) * (1.0f / k2 - 1.0f / k), 0});
        view.SetOrthoWidth(view.OrthoWidth() * factor);
    }
}

void PanView(Host& host, int index, int dx, int dy) {
    SimViewport& view = host.ViewportAt(index);
    if (!view.Navigable() || view.Window().Width() <= 0) return;
    const ViewProjection projection = view.ProjectionAt(host.GetScene().Time());
    // World units a pixel; in perspective at the depth of the world's origin.
    const float unit = projection.UnitsPerPixel(std::max(-projection.worldToView.Row(3).z, 1.0f));
    view.ShiftView({dx * unit, -dy * unit, 0});
}

Point3 OrbitPivot(Host& host, int index) {
    const SimViewport& view = host.ViewportAt(index);
    const TimeTick t = host.GetScene().Time();
    const auto& selection = host.GetScene().Selection();
    if (!selection.empty()) {
        Point3 sum(0, 0, 0);
        for (const SimNode* node : selection) sum = sum + node->TransformAt(t).Translation();
        return sum * (1.0f / float(selection.size()));
    }
    const Matrix3 frame = view.ViewFrame(t);
    const float depth = std::max(-view.WorldToView(t).Row(3).z, 1.0f);
    return frame.Row(3) - frame.Row(2) * depth;
}

void OrbitView(Host& host, int index, int dx, int dy, const Point3& pivot) {
    SimViewport& view = host.ViewportAt(index);
    const int width = std::max(view.Window().Width(), 1);
    // Half a turn for a drag across the whole view, as hosts orbit.
    const float perPixel = float(Pi) / float(width);
    view.Orbit(-dx * perPixel, dy * perPixel, pivot);
}

void FitViewToScene(Host& host, int index) {
    const TimeTick t = host.GetScene().Time();
    std::vector<Point3> positions;
    positions.reserve(host.GetScene().Nodes().size());
    for (const auto& node : host.GetScene().Nodes()) positions.push_back(node->TransformAt(t).Translation());
    // Room round the outermost positions for the names drawn beside them.
    constexpr float OrthoMargin = 1.5f;
    Fit(host.ViewportAt(index), t, positions, OrthoMargin);
}

void FitViewToSelection(Host& host, int index) {
    const TimeTick t = host.GetScene().Time();
    std::vector<Point3> points;
    for (const SimNode* node : host.GetScene().Selection()) {
        const Matrix3 tm = node->TransformAt(t);
        points.push_back(tm.Translation());
        if (node->Object())
            for (const Point3& p : node->Object()->Innermost()->PointsAt(t)) points.push_back(p * tm);
    }
    // The object fills most of the view, with room for its name.
    constexpr float SelectionMargin = 1.3f;
    Fit(host.ViewportAt(index), t, points, SelectionMargin);
}

}  // namespace simhost
