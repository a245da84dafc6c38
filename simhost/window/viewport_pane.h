#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base_window.h"
#include "hostsdk/geometry.h"
#include "owners.h"
#include "view_navigation.h"

namespace simhost {

class Host;
class SimNode;
class WindowActions;

// How near a node's drawn wireframe a click must come to select it, in pixels.
constexpr float SelectTolerance = 4.0f;

// The commands of a viewport's menu, as its WM_COMMAND carries them.
enum ViewMenuCommand {
    ViewMenuTop = 40100,
    ViewMenuFront,
    ViewMenuLeft,
    ViewMenuPerspective,
    ViewMenuFitScene,             // the view zoomed and panned to show every node
    ViewMenuGrid,                 // the active grid's own view
    ViewMenuZoomSelection,        // the view zoomed and panned to show the selected objects
    ViewMenuMaximise,             // this view fills the views' room, or the four come back
    ViewMenuNamesAuto,            // names where they leave the wires visible
    ViewMenuNamesAll,             // every node's name
    ViewMenuNamesNone,            // no names
    ViewMenuFirstCamera = 40200,  // the scene's cameras, in the scene's order
};

// One viewport's drawing surface and mouse: a child window that fills the
// host's window of the viewport, so its pixels are the viewport's own. What
// a person does in it becomes a session line, handed to WindowActions:
//   left click    makes the viewport active (`viewport N`); in a pick mode
//                 the click goes to it (`click N X Y`), else it selects the
//                 node whose wireframe passes nearest (within
//                 SelectTolerance, the front-most), with Ctrl adds or
//                 removes it (`select ...`); on empty space it clears the
//                 selection (Ctrl-click there changes nothing)
//   right click   makes the viewport active and ends a pick mode
//                 (`rightclick N`); outside a pick mode, on the label, opens
//                 the viewport's menu, whose commands are lines too
//   wheel         zooms the view about the cursor (`zoom N F at X Y`)
//   middle drag   pans the view (`pan N ...`); with Alt held, orbits a
//                 Perspective view round the selection (`orbit N ...`)
//   keys 1 to 4   make viewport 0 to 3 the active one
//   cursor        in a pick mode, the mode's hit cursor where TestHit hits,
//                 its default cursor elsewhere
class ViewportPane : public BaseWindow<ViewportPane> {
public:
    ViewportPane(Host& host, int index, WindowActions& actions);
    ~ViewportPane();  // destroys the window when it is still there
    ViewportPane(const ViewportPane&) = delete;
    ViewportPane& operator=(const ViewportPane&) = delete;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The viewport's menu: the four standard views, fit, the cameras of the
    // scene, then the grid's view, zoom to the selection and maximise; the
    // view shown is checked. Its commands go to the pane.
    winkit::unique_hmenu MakeViewMenu();
    // What the pick mode's cursor is at a pixel of the view: the mode's
    // HitCursor where its TestHit hits, else its DefaultCursor (the host's
    // own where the mode gives none); none outside a pick mode.
    HCURSOR PickCursorAt(POINT at);
    // A Grid view shown for the first time, or onto another grid, is framed
    // on the selection (the scene without one), as a line of its own.
    void FrameNewGridView();
    void SetMaximised(bool maximised) { maximised_ = maximised; }
    // The pane's size, once the layout has settled, that the viewport's
    // window does not have yet: "" when they agree.
    std::string SizeLine() const;

private:
    void OnPaint();
    void OnPrintClient(HDC dc);
    void OnLeftButtonDown(POINT at, bool control);
    void OnRightButtonUp(POINT at);
    void OnMiddleButtonDown(POINT at, bool alt);
    void OnMouseMove(POINT at);
    void OnMiddleButtonUp();
    void OnMouseWheel(POINT screen, int delta);
    bool OnSetCursor(int hitTest);
    void OnChar(char key);
    void OnCommand(int command);
    void Activate();
    std::string SelectLineAt(POINT at, bool control) const;
    std::string Name() const;  // the viewport as a line names it: its number

    Host& host_;
    int index_;
    WindowActions& actions_;
    std::vector<SimNode*> menuCameras_;  // the cameras of the last menu, by command
    enum class Drag { None, Pan, Orbit } drag_ = Drag::None;
    POINT dragFrom_{};
    Point3 orbitPivot_{0, 0, 0};
    std::string dragSteps_;  // " DX DY" for each step so far
    const SimNode* framedGrid_ = nullptr;  // the grid the Grid view was last framed on
    bool maximised_ = false;
};

}  // namespace simhost
