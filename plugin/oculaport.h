#pragma once

#include <windows.h>

#include "hostsdk/controls.h"
#include "hostsdk/plugin.h"
#include "hostsdk/services.h"
#include "tools/ray.h"

class PickIPointMode;

// The utility the host opens in its Utilities panel. One static instance
// serves every opening; its fields are the state all tools share while the
// panel is open.
class Oculaport : public UtilityObj {
public:
    UtilityHost* utilityHost;
    Interface* coreInterface;
    HWND panelWindow;
    ISpinnerControl* distanceSpinner;
    float markerSize;
    ISpinnerControl* sizeSpinner;

    Oculaport();
    ~Oculaport() override;

    void OpenPanel(Interface* ip, UtilityHost* host) override;
    void ClosePanel(Interface* ip, UtilityHost* host) override;
    void SelectionChanged(Interface* ip, UtilityHost* host) override;
    void Dispose() override;

    void InitPanel(HWND window);                        // panel/
    void UpdateDistance(SceneNode* node);               // tools/camera_distance
    void ApplyDistance();                               // tools/camera_distance
    void ShowObjectSide(ObjectSide side);               // tools/object_side_view
    void AlignSelectionToView();                        // tools/align_to_view
    void CreatePointFromRays(Ray first, Ray second);    // tools/point_from_rays
};

extern Oculaport theUtility;
extern PickIPointMode* pickMode;
