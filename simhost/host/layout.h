#pragma once

// The host's main window: four viewports in a square, the command panel to
// their right. A viewport's window is the view window a plug-in sees.

namespace simhost {

constexpr int ViewWidth = 400;
constexpr int ViewHeight = 300;
constexpr int PanelWidth = 220;
constexpr int MainClientWidth = 2 * ViewWidth + PanelWidth;
constexpr int MainClientHeight = 2 * ViewHeight;

}  // namespace simhost
