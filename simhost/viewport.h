#pragma once

#include <string>

#include "hostsdk/services.h"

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
    void Resize(int width, int height) { width_ = width; height_ = height; }

private:
    int width_, height_;
    CallLog* log_;
};

enum class ViewKind { Top, Front, Left, Perspective, Camera, Grid };

// One viewport: what it looks at, how, and its window's size in pixels.
// The view matrix maps world to view space: the eye at the origin looking
// along -Z, X to the right, Y up.
class SimViewport : public Viewport {
public:
    SimViewport(ViewKind kind, int width, int height, CallLog* log);

    ViewKind Kind() const { return kind_; }
    std::string Label() const;  // "Top", "Perspective", "Camera01", ...

    // A view of its own: orthographic or perspective with a field of view.
    void SetView(ViewKind kind, const Matrix3& worldToView, bool perspective, float fov);
    // Looks through a camera node: view matrix, perspective and field of view
    // follow the node at the scene's current time.
    void LookThrough(SimNode* camera);
    SimViewWindow& Window() { return window_; }

    Matrix3 WorldToView(TimeTick t) const;
    bool Perspective() const;
    float Fov(TimeTick t) const;
    SimNode* Camera() const { return camera_; }
    void SetScene(const Scene* scene) { scene_ = scene; }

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
    SimViewWindow window_;
    const Scene* scene_ = nullptr;
    CallLog* log_;
};

}  // namespace simhost
