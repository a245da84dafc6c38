/*
 * Keeps what a viewport looks at and turns it into matrices, pixels and rays. A standard view
 * lives in worldToView_, while a camera or grid view is worked out from its node at each call to
 * WorldToView. ProjectionAt gathers that matrix, the field of view and the window size, and both
 * Project and PixelRay go through it, so they agree with each other. The calls that log themselves
 * answer a plug-in at the scene's current time, or at 0 without a scene.
 */
#include "viewport.h"

#include <algorithm>
#include <cmath>

#include "call_log.h"
#include "faults.h"
#include "scene.h"

namespace simhost {

namespace {

void Log(CallLog* log, CallName name, const std::string& arguments = {}) {
    if (log) log->Record(Call::ToHost, name, arguments);
}

// The frame of an orthographic view: its axes in world space, the eye back
// along the view's +Z.
Matrix3 OrthoFrame(const Point3& right, const Point3& up, const Point3& back, const Point3& centre) {
    return Matrix3(right, up, back, centre + back * SimViewport::OrthoEyeDistance);
}

// Each frame maps view to world, so its inverse is the world-to-view matrix. In Front, world (3,
// 4, 5) lands at view x 3 and y 5, and the world's y affects depth alone.
Matrix3 StandardWorldToView(ViewKind kind) {
    switch (kind) {
    case ViewKind::Top: return Inverse(OrthoFrame({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {}));
    case ViewKind::Front: return Inverse(OrthoFrame({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {}));
    case ViewKind::Left: return Inverse(OrthoFrame({0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {}));
    default: return Inverse(LookAtTransform(SimViewport::DefaultEye(), {0, 0, 0}));
    }
}

}  // namespace

bool IsCameraNode(const SimNode* node) {
    const SimObject* object = node && node->Object() ? node->Object()->Innermost() : nullptr;
    return object && object->Kind() == ObjectKind::Camera;
}

int SimViewWindow::WidthPixels() {
    Log(log_, "WidthPixels", std::to_string(width_));
    return width_;
}

int SimViewWindow::HeightPixels() {
    Log(log_, "HeightPixels", std::to_string(height_));
    return height_;
}

SimViewport::SimViewport(ViewKind kind, int width, int height, CallLog* log)
    : kind_(ViewKind::Perspective), perspective_(true), fov_(DefaultFov), window_(width, height, log), log_(log) {
    // A Camera or Grid view needs a node, which is not given here, so those kinds start as
    // Perspective.
    if (kind == ViewKind::Top || kind == ViewKind::Front || kind == ViewKind::Left) ShowStandard(kind);
    else ShowStandard(ViewKind::Perspective);
}

std::string SimViewport::Label() const {
    switch (kind_) {
    case ViewKind::Top: return "Top";
    case ViewKind::Front: return "Front";
    case ViewKind::Left: return "Left";
    case ViewKind::Perspective: return "Perspective";
    case ViewKind::Camera: return camera_ ? camera_->Name() : "Camera";
    case ViewKind::Grid: return "Grid";
    }
    return "View";
}

// Clears the followed camera and grid, so LookThrough and ShowGrid set theirs after this call, not
// before.
void SimViewport::SetView(ViewKind kind, const Matrix3& worldToView, bool perspective, float fov) {
    kind_ = kind;
    worldToView_ = worldToView;
    perspective_ = perspective;
    fov_ = fov;
    camera_ = nullptr;
    grid_ = nullptr;
    gridShift_ = Point3(0, 0, 0);
}

void SimViewport::ShowStandard(ViewKind kind) {
    const bool perspective = !(kind == ViewKind::Top || kind == ViewKind::Front || kind == ViewKind::Left);
    SetView(perspective ? ViewKind::Perspective : kind, StandardWorldToView(kind), perspective, DefaultFov);
}

bool SimViewport::LookThrough(SimNode* camera) {
    if (!camera) {
        ShowStandard(ViewKind::Perspective);
        return true;
    }
    // Refused before SetView, so the view stays as it was.
    if (!IsCameraNode(camera)) return false;
    SetView(ViewKind::Camera, worldToView_, true, fov_);
    camera_ = camera;
    return true;
}

void SimViewport::ShowGrid(SimNode* grid) {
    if (!grid) {
        ShowStandard(ViewKind::Perspective);
        return;
    }
    SetView(ViewKind::Grid, worldToView_, false, fov_);
    grid_ = grid;
}

TimeTick SimViewport::SceneTime() const { return scene_ ? scene_->Time() : 0; }

Matrix3 SimViewport::WorldToView(TimeTick t) const {
    if (kind_ == ViewKind::Camera && camera_) {
        Matrix3 frame = camera_->TransformAt(t);
        // Scale has to go before the inverse, or a scaled camera node would shrink or stretch
        // distances in the view.
        frame.NoScale();
        return Inverse(frame);
    }
    if (kind_ == ViewKind::Grid && grid_) {
        Matrix3 frame = grid_->TransformAt(t);
        frame.NoScale();
        Matrix3 m = Inverse(OrthoFrame(frame.Row(0), frame.Row(1), frame.Row(2), frame.Row(3)));
        // The shift is added after the turn into view space: (5, 0, 0) moves the picture 5 along
        // the view's x however the grid is turned.
        m.SetRow(3, m.Row(3) + gridShift_);
        return m;
    }
    return worldToView_;
}

Matrix3 SimViewport::ViewFrame(TimeTick t) const { return Inverse(WorldToView(t)); }

Point3 SimViewport::EyePosition(TimeTick t) const { return ViewFrame(t).Row(3); }

bool SimViewport::Perspective() const {
    if (kind_ == ViewKind::Camera && camera_) return true;
    return perspective_;
}

float SimViewport::Fov(TimeTick t) const {
    if (kind_ == ViewKind::Camera && camera_) {
        const SimObject* object = camera_->Object() ? camera_->Object()->Innermost() : nullptr;
        // A derived wrapper is looked through, and a camera without parameter 0 falls back on the
        // view's own fov_.
        if (object && object->Kind() == ObjectKind::Camera && object->Params().Has(0))
            return object->Params().Float(0, t);
    }
    return fov_;
}

ViewProjection SimViewport::ProjectionAt(TimeTick t) const {
    ViewProjection p;
    p.worldToView = WorldToView(t);
    p.perspective = Perspective();
    p.fovScale = ViewProjection::FovScale(Fov(t));
    p.orthoWidth = orthoWidth_;
    p.width = window_.Width();
    p.height = window_.Height();
    return p;
}

bool SimViewport::Project(const Point3& world, TimeTick t, float& x, float& y, float& depth) const {
    const ViewProjection p = ProjectionAt(t);
    return p.PixelOf(world, x, y, depth) && p.Inside(x, y);
}

bool SimViewport::Project(const Point3& world, TimeTick t, ScreenPoint& pixel, float& depth) const {
    // Zeroed so that lround has a defined input should the projection fail without writing them.
    // Visibility is judged on the unrounded position; lround takes halves away from zero, 10.5 to
    // 11.
    float x = 0, y = 0;
    const bool visible = Project(world, t, x, y, depth);
    pixel.x = static_cast<std::int32_t>(std::lround(x));
    pixel.y = static_cast<std::int32_t>(std::lround(y));
    return visible;
}

void SimViewport::PixelRay(float x, float y, TimeTick t, Point3& origin, Point3& direction) const {
    ProjectionAt(t).PixelRay(x, y, origin, direction);
}

void SimViewport::ShiftView(const Point3& shift) {
    if (kind_ == ViewKind::Camera) return;
    // WorldToView rebuilds a grid view's matrix from its node, so the shift is gathered apart;
    // written to worldToView_ it would not show.
    if (kind_ == ViewKind::Grid) {
        gridShift_ = gridShift_ + shift;
        return;
    }
    worldToView_.SetRow(3, worldToView_.Row(3) + shift);
}

namespace {

// A turn by `angle` radians about the unit `axis` (Rodrigues), for row vectors.
Matrix3 AxisRotation(const Point3& axis, float angle) {
    const float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    // About (0, 0, 1) by a quarter turn, c is 0, s and k are 1, and row 0 becomes (0, 1, 0): x
    // turns to y. An axis that is not of unit length would bring in distortion.
    return Matrix3(Point3(c + x * x * k, x * y * k + z * s, x * z * k - y * s),
                   Point3(y * x * k - z * s, c + y * y * k, y * z * k + x * s),
                   Point3(z * x * k + y * s, z * y * k - x * s, c + z * z * k), Point3(0, 0, 0));
}

}  // namespace

void SimViewport::Orbit(float yaw, float pitch, const Point3& pivot) {
    if (kind_ != ViewKind::Perspective) return;
    Matrix3 frame = Inverse(worldToView_);
    // Short of the poles: the view's back axis keeps some horizontal part.
    constexpr float MostUpright = 0.995f;
    const float height = frame.Row(2).z;
    // The back axis's z is the sine of its height angle; clamped, since rounding slightly past 1
    // would make asin return NaN.
    const float now = std::asin(std::max(-1.0f, std::min(1.0f, height)));
    const float limit = std::asin(MostUpright);
    // Cuts the pitch to what stays within the limit of about 1.471 radians. From 1.2, a pitch of
    // 0.5 would reach 1.7 and becomes about 0.271. A view already past the limit is brought back
    // to it, even by a pitch of 0.
    pitch = std::max(-limit, std::min(limit, now + pitch)) - now;
    // Yaw about world z comes first, then pitch about the right axis as yaw left it, so a level
    // right axis stays level. The minus sign makes a positive pitch raise the back axis, matching
    // the sum clamped above.
    const Matrix3 turn = AxisRotation({0, 0, 1}, yaw) * AxisRotation(Normalize(VectorTransform(
                                                                         AxisRotation({0, 0, 1}, yaw), frame.Row(0))),
                                                                     -pitch);
    // Normalized again so that rounding does not build up over many small turns.
    for (int r = 0; r < 3; ++r) frame.SetRow(r, Normalize(VectorTransform(turn, frame.Row(r))));
    // The eye turns about the pivot by the same matrix as the axes, so the pivot keeps its place
    // in the view.
    frame.SetRow(3, VectorTransform(turn, frame.Row(3) - pivot) + pivot);
    worldToView_ = Inverse(frame);
}

void SimViewport::ViewMatrix(Matrix3& tm) {
    Log(log_, "ViewMatrix", Label());
    tm = WorldToView(SceneTime());
}

int SimViewport::IsPerspective() {
    Log(log_, "IsPerspective", Label());
    return Perspective() ? 1 : 0;
}

float SimViewport::FieldOfView() {
    Log(log_, "FieldOfView", Label());
    return Fov(SceneTime());
}

SceneNode* SimViewport::CameraNode() {
    if (TakeFault(log_, Service::CameraNode)) return nullptr;
    Log(log_, "CameraNode", Label());
    return kind_ == ViewKind::Camera ? camera_ : nullptr;
}

ViewWindow* SimViewport::ViewWindowOf() {
    if (TakeFault(log_, Service::ViewWindowOf)) return nullptr;
    Log(log_, "ViewWindowOf", Label());
    // Part of the viewport itself: the pointer holds as long as the viewport does, and the caller
    // does not own it.
    return &window_;
}

}  // namespace simhost
