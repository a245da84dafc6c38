#pragma once

// The window mode: the host's main window shown, its four viewports drawn
// live and the command panel at the right with the open utility's page, for
// a person to try a plug-in by hand.

#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "hostsdk/base_window.h"
#include "hostsdk/owners.h"

namespace simhost {

class Host;

// How far from a node's position a click still selects it, in pixels.
constexpr int SelectRadius = 12;

// One viewport's drawing surface and mouse: a child window that fills the
// host's window of the viewport, so its pixels are the viewport's own.
//   left click   makes the viewport active; in a pick mode the click goes to
//                it (TestHit, then AcceptPick), else it selects the node
//                whose position shows nearest, within SelectRadius, or none
//   right click  the host's right click (it ends a pick mode)
//   keys 1 to 4  make viewport 0 to 3 the active one
class ViewportPane : public BaseWindow<ViewportPane> {
public:
    ViewportPane(Host& host, int index);
    ~ViewportPane();  // destroys the window when it is still there
    ViewportPane(const ViewportPane&) = delete;
    ViewportPane& operator=(const ViewportPane&) = delete;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnPaint();
    void OnPrintClient(HDC dc);
    void OnSize(int width, int height);
    void OnLeftButtonDown(POINT at);
    void OnRightButtonUp();
    void OnChar(char key);
    void SelectNear(POINT at);

    Host& host_;
    int index_;
};

class HostWindow {
public:
    // Fits the host's windows for a person: fixed-size frame, panes in the
    // viewports' windows. The main window stays hidden until Show.
    explicit HostWindow(Host& host);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void Show();
    // The message loop, until the main window closes; links the plug-in asks
    // the shell to open are printed to `report`, not opened. Closes the open
    // utility before it returns, while the plug-ins are still loaded.
    void Run(std::FILE* report);

    HWND Pane(int index) const { return panes_[index]->Window(); }

private:
    Host& host_;
    std::vector<std::unique_ptr<ViewportPane>> panes_;
};

}  // namespace simhost
