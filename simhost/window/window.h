#pragma once

// The window mode: the host's main window shown, its four viewports drawn
// live, the Utilities list and the command panel with the open utility's
// page at the right, and a status line under the views, for a person to try
// a plug-in by hand.

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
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
    ViewMenuFitScene,             // a standard view zoomed and panned to show every node
    ViewMenuFirstCamera = 40200,  // the scene's cameras, in the scene's order
};

// The status line's first line outside a pick mode.
constexpr const char* IdleHint =
    "Click a wireframe to select it (Ctrl+click adds or removes); right-click a view's label for its menu; "
    "keys 1-4 make a view active";

// One viewport's drawing surface and mouse: a child window that fills the
// host's window of the viewport, so its pixels are the viewport's own.
//   left click    makes the viewport active; in a pick mode the click goes
//                 to it (TestHit, then AcceptPick), else it selects the node
//                 whose wireframe passes nearest (within SelectTolerance, the
//                 front-most), with Ctrl adds or removes it; on empty space
//                 it clears the selection (Ctrl-click there changes nothing)
//   right click   makes the viewport active and ends a pick mode; outside a
//                 pick mode, on the label, opens the viewport's menu
//   wheel         zooms a standard view about the cursor
//   middle drag   pans a standard view
//   keys 1 to 4   make viewport 0 to 3 the active one
class ViewportPane : public BaseWindow<ViewportPane> {
public:
    ViewportPane(Host& host, int index);
    ~ViewportPane();  // destroys the window when it is still there
    ViewportPane(const ViewportPane&) = delete;
    ViewportPane& operator=(const ViewportPane&) = delete;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The viewport's menu: the four standard views, then every camera of the
    // scene; the view shown is checked. Its commands go to the pane.
    winkit::unique_hmenu MakeViewMenu();
    // A standard view keeps its direction and shows every node's position,
    // with a margin; other views stay as they are.
    void FitScene();

private:
    void OnPaint();
    void OnPrintClient(HDC dc);
    void OnSize(int width, int height);
    void OnLeftButtonDown(POINT at, bool control);
    void OnRightButtonUp(POINT at);
    void OnMiddleButtonDown(POINT at);
    void OnMouseMove(POINT at);
    void OnMouseWheel(POINT screen, int delta);
    void OnChar(char key);
    void OnCommand(int command);
    void SelectAt(POINT at, bool control);
    bool ShowsStandardView() const;
    void Zoom(POINT at, float factor);
    void Pan(int dx, int dy);

    Host& host_;
    int index_;
    std::vector<SimNode*> menuCameras_;  // the cameras of the last menu, by command
    bool panning_ = false;
    POINT panFrom_{};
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
    // Fits the host's windows for a person: fixed-size frame, panes in the
    // viewports' windows, the Utilities list over the command panel, the
    // status line under the views. The main window stays hidden until Show.
    explicit HostWindow(Host& host);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void Show();
    // The message loop, until the main window closes. What each thing a
    // person does changes is printed to `report` in the session report's
    // words and shown in the status line; links the plug-in asks the shell to
    // open are printed, not opened. Closes the open utility before it
    // returns, while the plug-ins are still loaded.
    // Every standard view is fitted to the scene first.
    void Run(std::FILE* report);
    // The loop's work for the messages waiting now; false once WM_QUIT came.
    bool PumpWaiting();

    HWND Pane(int index) const { return panes_[index]->Window(); }
    ViewportPane& PaneObject(int index) { return *panes_[index]; }
    HWND Utilities() const { return utilities_->List(); }
    // The status line: what the host expects next, and what the last action did.
    std::string StatusPrompt() const;
    std::string StatusReport() const;

private:
    void Handle(MSG& message);
    bool TakesViewKey(const MSG& message) const;
    int EditKey(const MSG& message) const;
    bool IsAction(const MSG& message) const;
    std::string Describe(const MSG& message) const;
    void Tell(const std::string& action, const HostSnapshot& before, std::vector<std::string> said = {});
    void ShowPrompt();
    void CloseModalBoxes();

    Host& host_;
    std::vector<std::unique_ptr<ViewportPane>> panes_;
    std::unique_ptr<UtilitiesList> utilities_;
    winkit::unique_hwnd prompt_, report_;
    std::FILE* out_ = nullptr;
    std::size_t linksShown_ = 0;
    const void* lastMarker_ = nullptr;  // the node of the last pick told of
    std::string pickNews_;              // what the status line says of it
};

}  // namespace simhost
