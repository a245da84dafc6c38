#pragma once

// The window mode: the host's main window shown, its four viewports drawn
// live, the Utilities list and the command panel with the open utility's
// page at the right, and a status line under the views, for a person to try
// a plug-in by hand.

#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base_window.h"
#include "owners.h"
#include "report.h"

namespace simhost {

class Host;
class SimNode;

// How near a node's drawn wireframe a click must come to select it, in pixels.
constexpr float SelectTolerance = 4.0f;
// One notch of the mouse wheel shows a standard view this much nearer.
constexpr float WheelZoomFactor = 0.8f;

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
    ViewMenuFirstCamera = 40200,  // the scene's cameras, in the scene's order
};

// The status line's first line outside a pick mode.
constexpr const char* IdleHint =
    "Click a wireframe to select it (Ctrl+click adds or removes); right-click a view's label for its menu; "
    "keys 1-4 make a view active, Alt+W fills the window with it";

// How far an orbit turns for a pixel of mouse travel, in radians.
constexpr float OrbitPerPixel = 0.01f;

// One viewport's drawing surface and mouse: a child window that fills the
// host's window of the viewport, so its pixels are the viewport's own.
//   left click    makes the viewport active; in a pick mode the click goes
//                 to it (TestHit, then AcceptPick), else it selects the node
//                 whose wireframe passes nearest (within SelectTolerance, the
//                 front-most), with Ctrl adds or removes it; on empty space
//                 it clears the selection (Ctrl-click there changes nothing)
//   right click   makes the viewport active and ends a pick mode; outside a
//                 pick mode, on the label, opens the viewport's menu
//   wheel         zooms the view about the cursor (not a camera's)
//   middle drag   pans the view; with Alt held, orbits a Perspective view
//                 round the selection (round the middle of the view without one)
//   keys 1 to 4   make viewport 0 to 3 the active one
//   cursor        in a pick mode, the mode's hit cursor where TestHit hits,
//                 its default cursor elsewhere
class ViewportPane : public BaseWindow<ViewportPane> {
public:
    ViewportPane(Host& host, int index);
    ~ViewportPane();  // destroys the window when it is still there
    ViewportPane(const ViewportPane&) = delete;
    ViewportPane& operator=(const ViewportPane&) = delete;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The viewport's menu: the four standard views, fit, the cameras of the
    // scene, then the grid's view, zoom to the selection and maximise; the
    // view shown is checked. Its commands go to the pane.
    winkit::unique_hmenu MakeViewMenu();
    // The view keeps its direction and shows every node's position, with a
    // margin; a view through a camera stays as it is.
    void FitScene();
    // The same for the selected objects, whole (their points, not only
    // their positions); nothing without a selection.
    void ZoomToSelection();
    // What the pick mode's cursor is at a pixel of the view: the mode's
    // HitCursor where its TestHit hits, else its DefaultCursor (the host's
    // own where the mode gives none); none outside a pick mode.
    HCURSOR PickCursorAt(POINT at);
    // A Grid view shown for the first time, or onto another grid, is framed
    // on the selection (the scene without one).
    void FrameNewGridView();
    // Alt+W and the menu's maximise go here.
    void SetMaximiseToggle(std::function<void(int index)> toggle) { toggleMaximise_ = std::move(toggle); }
    void SetMaximised(bool maximised) { maximised_ = maximised; }
    // What the last menu command did to the view that the scene's report
    // cannot see (a fit, a zoom), once; "" when there is nothing to say.
    std::string TakeNews() { return std::exchange(news_, std::string()); }

private:
    void OnPaint();
    void OnPrintClient(HDC dc);
    void OnSize(int width, int height);
    void OnLeftButtonDown(POINT at, bool control);
    void OnRightButtonUp(POINT at);
    void OnMiddleButtonDown(POINT at, bool alt);
    void OnMouseMove(POINT at);
    void OnMouseWheel(POINT screen, int delta);
    bool OnSetCursor(int hitTest);
    void OnChar(char key);
    void OnCommand(int command);
    void SelectAt(POINT at, bool control);
    bool Navigable() const;
    void Fit(const std::vector<Point3>& points, float margin);
    void Zoom(POINT at, float factor);
    void Pan(int dx, int dy);
    void Orbit(int dx, int dy);

    Host& host_;
    int index_;
    std::vector<SimNode*> menuCameras_;  // the cameras of the last menu, by command
    enum class Drag { None, Pan, Orbit } drag_ = Drag::None;
    POINT dragFrom_{};
    Point3 orbitPivot_{0, 0, 0};
    const SimNode* framedGrid_ = nullptr;  // the grid the Grid view was last framed on
    bool maximised_ = false;
    std::function<void(int)> toggleMaximise_;
    std::string news_;
};

// The Utilities list of the command panel: every utility the loaded plug-ins
// register, by name. Choosing one opens it (closing the open one first).
class UtilitiesList : public BaseWindow<UtilitiesList> {
public:
    UtilitiesList(Host& host, HWND parent, RECT place);
    ~UtilitiesList();
    UtilitiesList(const UtilitiesList&) = delete;
    UtilitiesList& operator=(const UtilitiesList&) = delete;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Lists the utilities of the plug-ins loaded now.
    void Fill();
    // Marks the utility open now, none after a Close.
    void ShowOpened();
    HWND List() const { return list_; }

private:
    Host& host_;
    HWND list_ = nullptr;
    std::string shown_;  // the name of the utility marked
};

class HostWindow {
public:
    // Fits the host's windows for a person: a frame that sizes and
    // maximises, panes in the viewports' windows sharing the room left of
    // the panel column (the Utilities list over the command panel, its width
    // fixed), the status line under them. The main window stays hidden
    // until Show.
    explicit HostWindow(Host& host);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void Show();
    // The message loop, until the main window closes. What each thing a
    // person does changes is printed to `report` in the words the status
    // line shows, warnings first; links the plug-in asks the shell to
    // open are printed, not opened. Closes the open utility before it
    // returns, while the plug-ins are still loaded.
    // Every view is fitted to the scene first.
    void Run(std::FILE* report);
    // The loop's work for the messages waiting now; false once WM_QUIT came.
    bool PumpWaiting();
    // Where what a person does is told, as Run does, for a caller that runs
    // its own loop through PumpWaiting; none tells only the status line.
    void TellTo(std::FILE* report) { out_ = report; }

    HWND Pane(int index) const { return panes_[index]->Window(); }
    ViewportPane& PaneObject(int index) { return *panes_[index]; }
    HWND Utilities() const { return utilities_->List(); }
    // The status line: what the host expects next, and what the last action
    // did. Each shows as much as its room holds; its tooltip the whole text.
    std::string StatusPrompt() const;
    std::string StatusReport() const;
    std::string StatusTooltip() const { return tipText_; }
    HWND StatusPromptWindow() const { return prompt_.get(); }
    HWND StatusReportWindow() const { return report_.get(); }
    // One view fills the views' room (the active one), or the four share it.
    void SetMaximised(bool maximised);
    bool Maximised() const { return maximised_; }

private:
    void Layout(int width, int height);
    void Handle(MSG& message);
    bool InMainWindow(HWND window) const;
    bool TakesViewKey(const MSG& message) const;
    int EditKey(const MSG& message) const;
    bool IsAction(const MSG& message) const;
    HWND PageControlOf(HWND window) const;
    std::string Describe(const MSG& message) const;
    std::vector<std::string> InPersonsWords(std::vector<ChangeLine> lines, const HostSnapshot& before) const;
    void Tell(const std::string& action, const HostSnapshot& before, std::vector<std::string> said = {});
    void ShowPrompt();
    void ShowStatusTip();
    void FinishSpinnerPress();
    void GiveKeysToViewsOnNewPage();
    void CloseModalBoxes();

    Host& host_;
    std::vector<std::unique_ptr<ViewportPane>> panes_;
    std::unique_ptr<UtilitiesList> utilities_;
    winkit::unique_hwnd prompt_, report_, tip_;
    std::string tipText_;
    std::FILE* out_ = nullptr;
    std::size_t linksShown_ = 0;
    const void* lastMarker_ = nullptr;  // the node of the last pick told of
    std::string pickNews_;              // what the status line says of it
    bool maximised_ = false;
    HWND pageSeen_ = nullptr;  // the page the keys were last handed back for
    // The pick mode took a second perspective click and made nothing: it
    // takes no more until it starts again.
    bool pickRefused_ = false;
    bool justRefused_ = false;          // and it was the action being told that did it
    int clickedPane_ = -1;              // the pane of the action being told, -1 for none
    bool firstPickBefore_ = false;      // the running mode had its first click before the action
    // A press on a spinner's arrows, told and undone as one when it ends.
    HWND pressedSpinner_ = nullptr;
    HostSnapshot pressBefore_;
    std::string pressedName_;
    bool pressDragged_ = false;
};

}  // namespace simhost
