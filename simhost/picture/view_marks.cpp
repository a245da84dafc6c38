/*
 * Takes edges to pixels along one path: AddEdges projects them into a LineBatch, which
 * DrawWorldEdges draws in one go for the home grid and the lines of sight. Click marks and the
 * tripod bypass the batch and draw straight to the DC with pens of their own. Nothing is kept
 * between calls, and adding `origin` turns a view's own pixels into the DC's.
 */
#include "view_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "host.h"
#include "drawn_text.h"
#include "owners.h"
#include "render.h"

namespace simhost {

namespace {

Point3 Narrowed(const V3d& p) { return {float(p.x), float(p.y), float(p.z)}; }

// A line of sight from the eye to a little past where it comes nearest the
// other one.
Edge SightEdge(const Line3d& line, const V3d& nearest) {
    double reach = Dot(nearest - line.origin, line.direction) * 1.25;
    if (!(reach > 1.0)) reach = 300.0;
    return {Narrowed(line.origin), Narrowed(line.origin + line.direction * reach)};
}

// The clicked pixel: a ring with a cross through it.
void DrawClickMark(HDC dc, const Sight& sight, POINT origin, COLORREF colour) {
    const int x = origin.x + int(std::lround(sight.x)), y = origin.y + int(std::lround(sight.y));
    winkit::unique_hpen pen(CreatePen(PS_SOLID, 1, colour));
    auto inUse = winkit::SelectObjectScoped(dc, pen.get());
    auto hollow = winkit::SelectObjectScoped(dc, GetStockObject(NULL_BRUSH));
    // Ellipse leaves out its right and bottom edges and LineTo its last pixel, so the uneven ends
    // centre both shapes on (x, y): the cross runs from 9 pixels before it to 9 past it.
    Ellipse(dc, x - 5, y - 5, x + 6, y + 6);
    MoveToEx(dc, x - 9, y, nullptr);
    LineTo(dc, x + 10, y);
    MoveToEx(dc, x, y - 9, nullptr);
    LineTo(dc, x, y + 10);
}

}  // namespace

// Adds object-space edges through `toView` to the batch.
void AddEdges(LineBatch& batch, const ViewProjection& p, const std::vector<Edge>& edges, const Matrix3& toView,
              POINT origin) {
    for (const Edge& e : edges) {
        ScreenSegment s;
        // An edge is dropped when ToScreen refuses it: in perspective with both ends nearer than
        // NearDepth, or with an end over a million pixels out.
        if (ToScreen(p, Apply(toView, e.a), Apply(toView, e.b), s)) batch.Add(origin, s);
    }
}

void DrawWorldEdges(HDC dc, const ViewProjection& p, const std::vector<Edge>& edges, POINT origin, COLORREF colour,
                    int width) {
    LineBatch batch(colour, width);
    AddEdges(batch, p, edges, p.worldToView, origin);
    batch.Draw(dc);
}

void DrawPicks(HDC dc, Host& host, int index, const ViewProjection& p, POINT origin) {
    const COLORREF colours[2] = {FirstRayColour, SecondRayColour};
    const auto marksHere = [&](const Host::PickClick& click) {
        return click.viewport == index && host.ShowsAsAtClick(click);
    };
    if (const Host::MadePick* pick = host.LastPick()) {
        const PickQuality& q = pick->quality;
        const V3d nearest[2] = {q.approach.onFirst, q.approach.onSecond};
        for (int i = 0; i < 2; ++i) {
            if (marksHere(pick->clicks[i])) DrawClickMark(dc, pick->clicks[i].sight, origin, colours[i]);
            else DrawWorldEdges(dc, p, {SightEdge(q.lines[i], nearest[i])}, origin, colours[i], 1);
        }
    }
    if (const Host::PickClick* first = host.FirstPickOfRunningMode()) {
        if (marksHere(*first)) {
            DrawClickMark(dc, first->sight, origin, FirstRayColour);
        } else {
            const Line3d line = LineOfSight(first->sight);
            // With one click there is no nearest point yet, so one 400 along is used, which
            // SightEdge stretches to 500 for a unit direction.
            DrawWorldEdges(dc, p, {SightEdge(line, line.origin + line.direction * 400.0)}, origin, FirstRayColour, 1);
        }
    }
}

void DrawTripod(HDC dc, const ViewProjection& p, POINT origin) {
    const LONG cx = origin.x + TripodCentre, cy = origin.y + LONG(p.height) - TripodCentre;
    const char* const names[3] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        // A direction through the view's rotation: its screen direction, up on screen is -y.
        const Point3 d = VectorTransform(p.worldToView, Point3(float(axis == 0), float(axis == 1), float(axis == 2)));
        // The axes keep their foreshortening: one lying across the view gets all 16 pixels, one
        // pointing at the eye shrinks to nothing and leaves its letter by the centre.
        const LONG x = cx + std::lround(d.x * TripodReach), y = cy - std::lround(d.y * TripodReach);
        winkit::unique_hpen pen(CreatePen(PS_SOLID, 1, AxisColours[axis]));
        auto inUse = winkit::SelectObjectScoped(dc, pen.get());
        MoveToEx(dc, cx, cy, nullptr);
        LineTo(dc, x, y);
        DrawText(dc, x + std::lround(d.x * 5) - 3, y - std::lround(d.y * 5) - 7, names[axis], AxisColours[axis]);
    }
}

}  // namespace simhost
