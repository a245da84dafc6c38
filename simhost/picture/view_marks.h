#pragma once

// What a view draws besides the nodes: the home grid's and other world
// edges, the pick modes' clicks and lines of sight, the world's axes.

#include <windows.h>

#include <vector>

#include "host.h"
#include "line_batch.h"
#include "wireframes.h"

namespace simhost {

// Adds object-space edges through `toView` to the batch.
void AddEdges(LineBatch& batch, const ViewProjection& p, const std::vector<Edge>& edges, const Matrix3& toView,
              POINT origin);

void DrawWorldEdges(HDC dc, const ViewProjection& p, const std::vector<Edge>& edges, POINT origin, COLORREF colour,
                    int width);

// The first click of a running mode and the last pair that made a node. A
// clicked pixel is marked only in its view while that shows what it showed
// at the click; any other view, that one changed too, shows the click's line
// of sight.
void DrawPicks(HDC dc, Host& host, int index, const ViewProjection& p, POINT origin);

// The world's axes as the view turns them, in its bottom left corner.
void DrawTripod(HDC dc, const ViewProjection& p, POINT origin);

}  // namespace simhost
