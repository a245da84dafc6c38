#pragma once

#include <string>

#include "hostsdk/services.h"
#include "projection.h"

namespace simhost {

class CallLog;
class SimNode;
class Scene;

class SimViewWindow : public ViewWindow {
public:
    SimViewWindow(int width, int height, CallLog* log) : width_(width), height_(height), log_(log) {}
    int WidthPixels() override;
    int HeightPixels() override;
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Where a click can land: a pixel inside, or on a window of no width or
    // height its edge (pixel 0 of that side), as a mouse on a collapsed pane.
    bool TakesClickAt(int x, int y) const {
        return x >= 0 && y >= 0 && x < (width_ > 0 ? width_ : 1) && y < (height_ > 0 ? height_ : 1);
    }
    void Resize(int width, int height) { width_ = width; height_ = height; }

private:
    int width_, height_;
    CallLog* log_;
};

enum class ViewKind { Top, Front, Left, Perspective, Camera, Grid };

// Which nodes' names a view draws beside them. Auto: the selection's and the
// cameras' always, the others' only where they leave the wires in sight
// (simhost/picture says where); All: every node's; None: none.
enum class NameLabels { Auto, All, None };

// Whether the node's object, under any modifiers, is a camera.
bool IsCameraNode(const SimNode* node);

// One viewport: what it looks at, how, and its window's size in pixels.
// The view matrix maps world to view space: the eye at the origin looking
// along -Z, X to the right, Y up. It is always rigid, so its inverse is the
// view's frame in world space (row 3 the eye).
//
//   Top          looks down world -Z: screen right world +X, up world +Y.
//   Front        looks along world +Y: right +X, up +Z.
//   Left         looks along world +X: right -Y, up +Z.
//   Perspective  from DefaultEye towards the origin, world +Z up, fov pi/4.
//   Camera       through a camera node at the scene's current time: the
//                inverse of its (scale-free) world transform; a camera looks
//                along its local -Z with local Y up; fov = its param 0.
//   Grid         the active grid's own view: looks down the grid's -Z onto
//                its plane, grid x right and y up, orthographic.
// The orthographic views keep their eye OrthoEyeDistance back from the
// world origin (Grid: from the grid's origin, along its +Z), so the scene
// lies in front, and show OrthoWidth world units across their window.
class SimViewport : public Viewport {
public:
    static constexpr float OrthoEyeDistance = 1000.0f;
    static constexpr float DefaultOrthoWidth = 200.0f;
    static constexpr float DefaultFov = 0.7853981634f;  // pi/4
    static Point3 DefaultEye() { return {150.0f, -150.0f, 120.0f}; }

    // Kind Camera or Grid start as the Perspective view until LookThrough or
    // ShowGrid gives them their node.
    SimViewport(ViewKind kind, int width, int height, CallLog* log);

    ViewKind Kind() const { return kind_; }
    std::string Label() const;  // "Top", "Perspective", "Camera01", ...

    // A view of its own: orthographic or perspective with a field of view.
    void SetView(ViewKind kind, const Matrix3& worldToView, bool perspective, float fov);
    // Looks through a camera node: view matrix, perspective and field of view
    // follow the node at the scene's current time.
    // None goes back to the default Perspective view.
    // False, and nothing changes, for a node whose object is not a camera.
    bool LookThrough(SimNode* camera);
    // The grid's own view, following the grid node at the scene's current time.
    void ShowGrid(SimNode* grid);
    // One of the standard views (Top, Front, Left, Perspective).
    void ShowStandard(ViewKind kind);
    SimViewWindow& Window() { return window_; }
    const SimViewWindow& Window() const { return window_; }

    Matrix3 WorldToView(TimeTick t) const;
    Matrix3 ViewFrame(TimeTick t) const;  // Inverse(WorldToView(t))
    Point3 EyePosition(TimeTick t) const;
    bool Perspective() const;
    float Fov(TimeTick t) const;
    // The view's own field of view; a view through a camera keeps the camera's.
    void SetFov(float fov) { fov_ = fov; }
    float OrthoWidth() const { return orthoWidth_; }
    void SetOrthoWidth(float width) { orthoWidth_ = width; }
    // Which names it draws: a setting of the view's own, kept out of Shown,
    // so that no undo puts it back.
    NameLabels NamesShown() const { return names_; }
    void SetNamesShown(NameLabels names) { names_ = names; }

    // Navigation, as a person moves a view by hand. A view through a camera
    // is the camera's: these leave it as it is.
    bool Navigable() const { return kind_ != ViewKind::Camera; }
    // Moves what the view shows by `shift` in view space (x right, y up, z
    // towards the eye); a Grid view keeps following its grid, shifted so.
    void ShiftView(const Point3& shift);
    // Turns a perspective view's eye round `pivot`: `yaw` radians about the
    // world Z axis, then `pitch` about the view's own right axis; the pitch
    // stops short of looking straight up or down, so world +Z stays up.
    void Orbit(float yaw, float pitch, const Point3& pivot);
    SimNode* Camera() const { return camera_; }
    SimNode* GridNode() const { return grid_; }
    // What the view shows, kept by the host's undo to be put back as it was.
    struct Shown {
        ViewKind kind = ViewKind::Perspective;
        Matrix3 worldToView;
        bool perspective = true;
        float fov = DefaultFov;
        SimNode* camera = nullptr;
        SimNode* grid = nullptr;
        bool operator==(const Shown& o) const {
            return kind == o.kind && worldToView == o.worldToView && perspective == o.perspective && fov == o.fov &&
                   camera == o.camera && grid == o.grid;
        }
    };
    Shown ShownView() const { return {kind_, worldToView_, perspective_, fov_, camera_, grid_}; }
    void Show(const Shown& shown) {
        SetView(shown.kind, shown.worldToView, shown.perspective, shown.fov);
        camera_ = shown.camera;
        grid_ = shown.grid;
    }
    void SetScene(const Scene* scene) { scene_ = scene; }
    TimeTick SceneTime() const;  // the scene's current time, 0 without a scene

    // How the view maps world points to its pixels and back at a time: its
    // matrix, perspective or not, field of view or orthographic width, and
    // its window's size then.
    ViewProjection ProjectionAt(TimeTick t) const;
    // World point to window pixel, as ProjectionAt(t).PixelOf; depth is
    // -v.z for view-space v. True when the point lies in front of the eye
    // and inside the window.
    bool Project(const Point3& world, TimeTick t, float& x, float& y, float& depth) const;
    bool Project(const Point3& world, TimeTick t, ScreenPoint& pixel, float& depth) const;  // rounded
    // The world-space ray through a window position, the inverse of Project:
    // from the eye (orthographic: from the eye plane) with a unit direction.
    void PixelRay(float x, float y, TimeTick t, Point3& origin, Point3& direction) const;

    // Viewport, as a plug-in sees it (logged)
    void ViewMatrix(Matrix3& tm) override;
    int IsPerspective() override;
    float FieldOfView() override;
    SceneNode* CameraNode() override;
    ViewWindow* ViewWindowOf() override;

private:
    ViewKind kind_;
    Matrix3 worldToView_;
    bool perspective_;
    float fov_;
    SimNode* camera_ = nullptr;
    SimNode* grid_ = nullptr;
    float orthoWidth_ = DefaultOrthoWidth;
    NameLabels names_ = NameLabels::Auto;
    Point3 gridShift_{0, 0, 0};  // a Grid view's pan, in view space
    SimViewWindow window_;
    const Scene* scene_ = nullptr;
    CallLog* log_;
};

}  // namespace simhost
