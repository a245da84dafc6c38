#pragma once

// A view moved as a person moves it by hand, in the window or in a session:
// zoomed about a pixel, panned, orbited, fitted to the scene or to the
// selection. A view through a camera is the camera's and stays as it is.

#include <vector>

#include "hostsdk/geometry.h"

namespace simhost {

class Host;

// One notch of the mouse wheel shows a standard view this much nearer.
constexpr float WheelZoomFactor = 0.8f;

// Shows the view `factor` times as wide about the pixel (x, y): an
// orthographic view a narrower or wider slice with the world point under the
// pixel kept under it, a perspective one with its eye moved along its line
// of sight towards the world origin's depth.
void ZoomView(Host& host, int view, int x, int y, float factor);
// What lies under the cursor follows a drag of (dx, dy) pixels: at the
// world origin's depth in a perspective view.
void PanView(Host& host, int view, int dx, int dy);
// The point an orbit turns a perspective view round: the middle of the
// selection, or without one where the line of sight reaches the world
// origin's depth.
Point3 OrbitPivot(Host& host, int view);
// A drag of (dx, dy) pixels turns a perspective view round `pivot`: a drag
// across the view's width about half a turn, rightwards turning the scene to
// the right, downwards lifting the eye.
void OrbitView(Host& host, int view, int dx, int dy, const Point3& pivot);
// The view keeps its direction and shows every node's position.
void FitViewToScene(Host& host, int view);
// The same for the selected objects, whole; nothing without a selection.
void FitViewToSelection(Host& host, int view);

}  // namespace simhost
