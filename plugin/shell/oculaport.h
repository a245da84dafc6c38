#pragma once

// The plug-in shell: the utility the host opens, its commands, and every
// global the plug-in keeps. The host reaches it only through the four
// exports, the objects they hand out and the dialog procedures.

#include <windows.h>
#include <commctrl.h>

#include "hostsdk/controls.h"
#include "hostsdk/plugin.h"
#include "hostsdk/services.h"
#include "object_side_view.h"
#include "ray.h"

class OculaportUtilClassDesc;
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

    void InitPanel(HWND window);                        // panel.cpp

    // The commands, a file each.
    void UpdateDistance(SceneNode* node);               // camera_distance_command.cpp
    void ApplyDistance();                               // camera_distance_command.cpp
    void ShowObjectSide(ObjectSide side);               // side_view_command.cpp
    void AlignSelectionToView();                        // align_command.cpp
    void CreatePointFromRays(Ray first, Ray second);    // point_command.cpp
};

// The caption of the plug-in's error boxes.
constexpr const char* ErrorCaption = "Oculaport Error";

// entry.cpp: the library's own module, stored by DllMain on every call, and
// whether DllMain has initialised the custom and common controls.
extern HINSTANCE moduleHandle;
extern int controlsInitialised;

// entry.cpp: the one buffer every string-table text is loaded into.
constexpr int TextBufferSize = 256;
extern char textBuffer[TextBufferSize];

// Loads string `id` into textBuffer and returns it, or none when there is no
// module or no such string. Valid until the next load.
const char* LoadResText(int id);

// classdesc.cpp: the two statics, in the order they are constructed.
extern Oculaport theUtility;
extern OculaportUtilClassDesc theClassDesc;

// utility.cpp: the pick mode of the open panel; none while it is closed.
extern PickIPointMode* pickMode;

// panel.cpp: the pick button of the open panel, none while it is closed,
// and the three image lists, made on the first opening and kept for every
// later one until the library is unloaded.
extern ICustButton* pickButton;
extern HIMAGELIST aboutImages;
extern HIMAGELIST helpImages;
extern HIMAGELIST pickImages;

// entry.cpp calls it as the library is unloaded: the host outlives the
// library, and what the panel made must not.
void FreeButtonImages();

extern "C" {
const char* LibDescription();
int LibNumberClasses();
ClassDesc* LibClassDesc(int index);
unsigned int LibVersion();
}
