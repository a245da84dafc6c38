#pragma once

#include "hostsdk/geometry.h"
#include "hostsdk/plugin.h"
#include "hostsdk/services.h"
#include "ray.h"

class Oculaport;

// The state of one pick of the two-view pick mode.
struct PickRecord {
    int done = 0;
    ScreenPoint screenPoint;
    Matrix3 viewMatrix;  // flags 0 until a pick fills it
    float fov = 0.0f;
    Ray ray;
    Point3 viewVector;
};

// The pick mode armed by the pick button: two clicks in two perspective views
// give two rays, and the point they aim at gets a marker sphere.
class PickIPointMode : public PickModeCallback {
public:
    explicit PickIPointMode(Oculaport* owner);
    ~PickIPointMode() override;

    BOOL TestHit(Interface* ip, HWND window, Viewport* vpt, ScreenPoint point, int flags) override;
    BOOL AcceptPick(Interface* ip, Viewport* vpt) override;
    BOOL AllowAnimatablePick() override;
    BOOL OnRightClick(Interface* ip, Viewport* vpt) override;
    void OnEnter() override;
    void OnExit() override;
    HCURSOR DefaultCursor() override;
    HCURSOR HitCursor() override;
    PickNodeFilter* NodeFilter() override;
    BOOL MultiplePicks() override;

    Oculaport* owner;
    PickRecord first;
    PickRecord second;
};
